#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"

namespace mw {

// "我的账户": the signed-in lender's figures (operation 164) under the
// accumulated earnings, with recharge and withdrawal below. The figures are
// asked for on every appearance, so they are fresh after each screen pushed
// from here; a disappearance cancels the request in flight.
//
// Opened from the side menu as the container's content; back opens the menu
// over the tabs again. Nobody logged in: nothing is sent and the login prompt
// shows instead.
class CapitalViewController : public BaseVC, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "164";
    // The one kind of request, carried by its task's tag.
    static constexpr int kRequestFigures = 1;
    static constexpr double kHeaderHeight = 120;
    static constexpr double kRowPitch = 76;
    static constexpr double kBarHeight = 44;

    ~CapitalViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    // Operation 164 for the current user.
    void getAccountMoney();

    // "资金明细": the fund flows.
    void capitalRunningWater();
    // "充值": the recharge screen, which asks for the balances itself.
    void rechargeClick();
    // "提现": the withdrawal form, or the card form while no card is known to
    // be bound.
    void withdrawClick();
    // A tap on the accumulated earnings: the earnings-share page.
    void shareClick();
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
    void backClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    std::shared_ptr<NetWorkClient> requestClient;
    // The last accepted reply's "hasBanks" as text; "0" (no card) until one
    // arrives. Only "0" means no card: a reply without it reads as bound.
    std::string hasBankStr = "0";
    std::shared_ptr<kit::Label> profitLabel;
    std::shared_ptr<kit::Label> availabelLabel;
    std::shared_ptr<kit::Label> freeZingLabel;
    std::shared_ptr<kit::Label> amountLabel;
    std::shared_ptr<kit::Label> allInvestL;
    std::shared_ptr<kit::Label> waitProfitL;
    std::shared_ptr<kit::Label> receivableLabel;
};

}  // namespace mw

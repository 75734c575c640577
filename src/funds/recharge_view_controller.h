#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/net/data_task.h"
#include "kit/net/http_session.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/web_view.h"
#include "kit/widgets/payment_checkout.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "充值": money into the platform account. Shows the total and usable funds,
// takes an amount, confirms it, asks the server for a recharge order and
// hands the order's id to the payment service's checkout, whose one result
// it shows in a banner. The recharge page of the server is loaded out of
// sight; a secure address the page moves to is loaded only once the server
// has passed the platform's own certificate checks.
class RechargeViewController : public BaseVC,
                               public HTTPClientDelegate,
                               public kit::WebViewDelegate,
                               public kit::PaymentCheckoutDelegate {
  public:
    // The kinds of request (reachargeType), carried by each task's tag.
    static constexpr int kRequestBalances = 1;
    static constexpr int kRequestOrder = 2;
    // The server's recharge page, after the base address.
    static constexpr const char* kRechargePagePath = "/front/account/rechargeApp";

    ~RechargeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    // Operation 164: the balances.
    void getAccountMoney();
    // The balance lines, each amount in the highlighted run.
    void showBalances(const std::string& all, const std::string& usable);
    // "充值记录": the recharge records.
    void rechargeClick();
    // "确定": the amount confirmed in an alert, then ordered.
    void recharge();
    // Operation 168 for the amount in the field.
    void sendOrder();
    // "查看充值银行说明": the bank limits.
    void showBankInfo();
    // A touch on the page outside the field puts the keyboard away.
    void touchesBegan();
    void backClick();

    // The banner text for a checkout result, by prefix.
    static std::string resultMessage(const std::string& result);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void networkError() override;

    // kit::WebViewDelegate: only web addresses load, and a secure one waits
    // for the probe.
    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;

    // kit::PaymentCheckoutDelegate.
    std::function<bool()> willSettle(const std::string& token) override;
    void callBack(const std::string& result) override;

    // Set by the opener: the balances shown until the balance reply, and
    // whether to ask for them on loading.
    std::string allMoney;
    std::string usableMoney;
    bool isRequestNet = false;

    // The reply last asked for (bookkeeping; replies are read by their task's tag).
    std::int64_t reachargeType = 0;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TextField> writeText;
    std::shared_ptr<kit::Label> allMoneyL;
    std::shared_ptr<kit::Label> usableMoneyL;
    std::shared_ptr<ButtonLayer> rechargeButton;
    std::shared_ptr<kit::Label> bankInfoLabel;
    // Never added to a view.
    std::shared_ptr<kit::WebView> rechargewebView;
    // Whether a secure address of the page has passed the certificate checks.
    bool authed = false;
    // The secure navigation held back while its server is probed.
    std::optional<kit::WebRequest> originRequest;
    // The checkout last presented.
    std::weak_ptr<kit::PaymentCheckout> checkout;

  private:
    void probe(const kit::WebRequest& request);
    void probed(const kit::HttpResult& result);
    void showOrder(const kit::Json& reply);

    // One order per confirmation: while one is out, or was lost and the
    // account not read back since, neither the alert nor an order.
    RequestGate orderGate_;
    // The order the checkout pays and the amount it was made for.
    struct Paying {
        std::string order;
        std::string amount;
    };
    Paying paying_;
    // The settlement the ledger holds while it is out (0: none).
    std::uint64_t settling_ = 0;
    std::shared_ptr<kit::HttpSession> probeSession_;
    std::shared_ptr<kit::DataTask> probeTask_;
};

}  // namespace mw

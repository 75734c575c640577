#pragma once

#include <memory>

#include "borrow/credit_level.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "信用等级": the borrower's credit rating picture, credit points, current
// limit and credit lines (operation 112), with the way on to an over-limit
// application and, from the bar, to the credit-point categories.
//
// The page is the root of a navigation container presented on its own: back
// dismisses that container, and the onward pages are pushed onto it. It asks
// once, when its view loads.
class CreditLevelViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "112";
    static constexpr int kRequestCreditLevel = 112;
    static constexpr double kMargin = 10;

    ~CreditLevelViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    // Asks for the current user's credit level; without a user, the login prompt.
    void requestData();

    // Dismisses the container the page was presented in.
    void backClick();
    // "积分明细": the credit-point categories.
    void RightItemClick();
    // "申请超额借款": the over-limit application, for a user with an id.
    void ApplyBtnClick();
    // Shows creditLevelModel's picture and points, with the unit after them.
    void setView();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The greeting.
    std::shared_ptr<kit::Label> userName;
    // The rating picture.
    std::shared_ptr<kit::ImageView> creditLevel;
    std::shared_ptr<kit::Label> creditIntegrallabel;
    // "分", placed after the points once a reply has come; absent before.
    std::shared_ptr<kit::Label> unitLabel;
    std::shared_ptr<kit::Label> creditLimitlabel;
    std::shared_ptr<kit::Label> overCreditLinelabel;
    std::shared_ptr<kit::Button> applyButton;
    std::shared_ptr<NetWorkClient> requestClient;
    // The last successful reply; null before one.
    std::shared_ptr<CreditLevel> creditLevelModel;
};

}  // namespace mw

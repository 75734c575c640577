#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "account/income.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/month_pager.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "我的推广收入": what the signed-in user's referrals brought in over the last
// twelve months, one month per page (operation 96, asked once as the screen
// loads), and "查看明细", which opens the referred members. Pushed: back pops.
class IncomeViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "96";
    static constexpr int kRequestIncome = 1;
    static constexpr double kPagesTop = 136;
    static constexpr double kPagesHeight = 155;

    ~IncomeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    // Sends operation 96 for the current user; without one, nothing.
    void request();
    void initView();
    void initNavigationBar();
    // Without a signed-in user ("isLogin" unset) only the banner "未登录".
    void initContentView();
    void backClick();
    // The month buttons (tag 1 back, any other forward).
    void butClick(kit::Control& sender);
    void update();
    // Pushes the referred members.
    void detailClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    MonthPager pager;
    // One record per page, the oldest month first.
    std::array<Income, MonthPager::kPageCount> collectionArrays{};
    std::optional<std::string> isLogin;
    std::shared_ptr<kit::Button> leftBut;
    std::shared_ptr<kit::Button> rightBut;
    std::shared_ptr<kit::Label> dateTime;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Button> detailButton;
    // The labels of the last page built.
    std::shared_ptr<kit::Label> incomeMember;
    std::shared_ptr<kit::Label> yesMember;
    std::shared_ptr<kit::Label> noMember;
    std::shared_ptr<kit::Label> cpsBonus;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    void showIncome(const kit::Value& reply);
};

}  // namespace mw

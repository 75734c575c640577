#pragma once

#include <memory>
#include <string>

#include "kit/ui/activity_indicator_view.h"
#include "kit/ui/web_view.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// "充   值": the server's recharge page for the current user in a web view,
// on a blue bar with its own back arrow. Without a current user it shows
// the log-in prompt and loads nothing. The page's links open only web
// addresses.
class ReachargeWebViewController : public PlainViewController {
  public:
    static constexpr const char* kPagePath = "/front/account/recharge?id=";

    ~ReachargeWebViewController() override;

    // The recharge page of the user `userId` (escaped as a query value).
    static std::string rechargeAddress(const std::string& userId);

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    // Pops at once, without animation.
    void backClick();

    // Not read: the page is the current user's.
    std::string userIdStr;
    std::shared_ptr<kit::WebView> webView;
    // Never started, so never seen.
    std::shared_ptr<kit::ActivityIndicatorView> activityView;

  private:
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

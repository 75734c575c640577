#pragma once

#include "info/event_page_vc.h"

namespace mw {

// "砸蛋活动": the server's egg game for the current user. A link of the game
// into the platform's bids ("/m/goAppInvestPage" anywhere in its address)
// also brings the investment tab forward; the page still loads it, and stays
// on the Events tab's stack.
class SmashEggVC : public EventPageVC {
  public:
    static constexpr const char* kTitle = "砸蛋活动";
    static constexpr const char* kPath = "/m/activityEggApp";
    static constexpr const char* kInvestLink = "/m/goAppInvestPage";

    SmashEggVC();
    ~SmashEggVC() override;

    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;
};

}  // namespace mw

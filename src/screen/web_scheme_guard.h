#pragma once

#include <memory>

#include "kit/ui/web_view.h"

namespace mw {

// The web-view delegate of pages that show server HTML or an outside site:
// it lets through the HTML the screen hands over (asked about as
// "about:blank", which no link or form in a page may reach) and http and
// https addresses, and refuses every other scheme a link in the page could
// lead to (files, scripts, data, custom schemes).
// The screen keeps it (web views hold their delegate weakly).
class WebSchemeGuard : public kit::WebViewDelegate {
  public:
    ~WebSchemeGuard() override;

    // A guard made the delegate of `webView`; the caller keeps it.
    static std::shared_ptr<WebSchemeGuard> guard(kit::WebView& webView);
    // The guard's answer, for a screen that is its web view's delegate
    // itself and has more to decide about a load.
    static bool allows(const kit::WebRequest& request, kit::WebViewNavigationType type);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;
};

}  // namespace mw

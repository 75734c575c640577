/*
 * Shows an event page and turns its invest link into a jump to the app's investment tab. The base
 * class judges each request first; the link is then found by searching the address for
 * kInvestLink.
 */
#include "info/smash_egg_vc.h"

#include "kit/widgets/side_menu_controller.h"
#include "screen/navigator.h"

namespace mw {

namespace {
constexpr int kInvestmentTab = 1;
}  // namespace

SmashEggVC::SmashEggVC() : EventPageVC(kTitle, kPath) {}

SmashEggVC::~SmashEggVC() = default;

bool SmashEggVC::shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                            kit::WebViewNavigationType type) {
    // A link the page may not load leads nowhere either.
    if (!EventPageVC::shouldStartLoadWithRequest(webView, request, type)) return false;
    if (request.url.find(kInvestLink) == std::string::npos) return true;
    if (auto tabs = mainTabs()) {
        auto container = kit::SideMenuController::containing(*this);
        // The tabs must be the side menu's content before the tab change can be seen; tabs already
        // there are not set again.
        if (container && container->contentViewController() != tabs)
            container->setContentViewController(tabs);
        tabs->setSelectedIndex(kInvestmentTab);
    }
    return true;
}

}  // namespace mw

/*
 * Adjusts a page's bounds while the status bar is hidden; the origin is set, not added to, so
 * repeated calls do not add up.
 */
#include "screen/hidden_status_bar.h"

#include "kit/ui/application.h"

namespace mw {

void keepClearOfHiddenStatusBar(kit::View& page) {
    auto& application = kit::Application::shared();
    if (!application.isStatusBarHidden()) return;
    page.setBoundsOrigin({page.bounds().x(), kit::Application::statusBarHeight});
    application.setStatusBarStyle(kit::StatusBarStyle::LightContent);
}

}  // namespace mw

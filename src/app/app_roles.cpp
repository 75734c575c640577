#include "app/app_roles.h"

#include <memory>

#include "app/app_delegate.h"
#include "app/app_navigator.h"
#include "app/app_screen_factory.h"
#include "app/app_session.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "net/change_ledger.h"
#include "screen/change_ledger_voice.h"
#include "signin/gesture_setup_view_controller.h"
#include "user/current_user.h"

namespace mw {

void installAppRoles() {
    static const auto session = std::make_shared<const AppSession>();
    static const auto navigator = std::make_shared<const AppNavigator>();
    static const auto screens = std::make_shared<const AppScreenFactory>();
    Session::install(session);
    Navigator::install(navigator);
    ScreenFactory::install(screens);
    wireChangeLedger();
}

void wireChangeLedger() {
    ChangeLedger::setSignedInUser([] { return currentUserId(); });
    ChangeLedger::setVoiceMaker(changeLedgerVoice);
    ChangeLedger::setMayTell(ledgerMayTell);
}

bool ledgerMayTell() {
    // An outcome waits until the person can see it: in the background it
    // would be gone before they are back, and over a lock they would dismiss
    // it unread, or read it and think it came past the lock. During the
    // launch the lock is not up yet: the application is not active then.
    const auto& app = kit::Application::shared();
    if (!AppDelegate::shared() || !app.isLaunched()) return true;
    if (app.applicationState() != kit::ApplicationState::Active || kit::ScreenLock::shared().isEngaged())
        return false;
    // Right after a login the gesture is set first: words over its pad would
    // stand between the person and the set-up, and its end tells them.
    const auto window = app.keyWindow();
    auto top = window ? window->topViewController() : nullptr;
    if (const auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(top))
        top = navigation->topViewController();
    return !std::dynamic_pointer_cast<GestureSetupViewController>(top);
}

}  // namespace mw

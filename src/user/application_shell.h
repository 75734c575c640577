#pragma once

#include <memory>

#include "kit/ui/view_controller.h"
#include "user/user_info.h"

namespace mw {

// What the folders below the application (common/ and user/) need of it: the
// current user, the login prompt in the application's navigation container,
// and which controllers are its tab controllers. They include nothing from
// app/ or the screens' folders, so app/ installs its shell at start-up (when
// an AppDelegate is made) and they reach the application through it alone.
class ApplicationShell {
  public:
    virtual ~ApplicationShell() = default;

    // The logged-in user, or null when nobody is logged in.
    virtual std::shared_ptr<UserInfo> currentUser() const = 0;
    // Presents, from `screen` and without animation, a new login screen as the
    // root of a new navigation container; `withoutBackItem` hides the login's
    // left item, for a prompt with no screen of its own to go back to.
    virtual void presentLogin(kit::ViewController& screen, bool withoutBackItem) const = 0;
    // Whether `controller` is the main container's tab controller.
    virtual bool isTabController(const kit::ViewController& controller) const = 0;
    // Whether a screen pushed right over `below` titles its back item with
    // `below`'s title.
    virtual bool lendsBackTitle(const kit::ViewController& below) const = 0;

    // Makes `shell` the one the lower folders reach, for the rest of the
    // process or until another is installed.
    static void install(std::shared_ptr<const ApplicationShell> shell);
    // The installed shell; null until app/ installs one, and the callers then
    // answer as if nobody were logged in and there were no tabs.
    static const ApplicationShell* installed();
};

}  // namespace mw

#pragma once

#include <memory>

#include "common/installed_role.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/view_controller.h"

namespace mw {

// Where the screens go as the application arranges them: its main container
// and the one tab controller in it, the login prompt in the application's
// navigation container, and which of its containers a screen sits over. The
// application installs its own as its delegate is made; a test installs one
// of its own.
class Navigator : public InstalledRole<Navigator> {
  public:
    static constexpr const char* kRoleName = "Navigator";

    virtual ~Navigator() = default;

    // A new main container as the window's root: what the unlock, gesture and
    // lock-screen login paths end on. `asker` is the screen that ends on it:
    // while the client is locked, only one of the lock's own ends it.
    virtual void showMainContainer(const kit::ViewController& asker) const = 0;
    // The main container's one tab controller.
    virtual std::shared_ptr<kit::TabBarController> tabs() const = 0;
    // Presents, from `screen` and without animation, a new login screen as the
    // root of a new navigation container; `withoutBackItem` hides the login's
    // left item, for a prompt with no screen of its own to go back to.
    virtual void presentLogin(kit::ViewController& screen, bool withoutBackItem) const = 0;
    // Whether `controller` is the main container's tab controller.
    virtual bool isTabController(const kit::ViewController& controller) const = 0;
    // Whether a screen pushed right over `below` titles its back item with
    // `below`'s title.
    virtual bool lendsBackTitle(const kit::ViewController& below) const = 0;
};

// The installed navigator's showMainContainer(asker).
void showMainContainer(const kit::ViewController& asker);
// The installed navigator's tab controller.
std::shared_ptr<kit::TabBarController> mainTabs();

}  // namespace mw

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/view_controller.h"
#include "user/user_info.h"

namespace mw {

// What the folders below the application (user/, screen/ and the features')
// need of it: the current user, the main container and its tab controller, the
// login prompt in the application's navigation container, and the few screens
// a screen opens from a feature folder above its own. No folder below app/
// includes it, so app/ installs its shell at start-up (when an AppDelegate is
// made) and they reach the application through it alone.
class ApplicationShell {
  public:
    // The push service's ids, which a login sends along only as a pair.
    struct PushIds {
        std::string userId;
        std::string channelId;
    };

    virtual ~ApplicationShell() = default;

    // The logged-in user, or null when nobody is logged in.
    virtual std::shared_ptr<UserInfo> currentUser() const = 0;
    // Makes `user` the logged-in user; null logs out.
    virtual void setCurrentUser(std::shared_ptr<UserInfo> user) const = 0;
    // Both push ids when both are known.
    virtual std::optional<PushIds> pushIds() const = 0;
    // A new main container as the window's root: what the unlock, gesture and
    // lock-screen login paths end on.
    virtual void showMainContainer() const = 0;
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

    // The screens a screen opens from a feature folder above its own (the bid
    // detail opens bill and material lists of the account and the borrowing,
    // which open bid details themselves): the lender's bill list, the
    // borrower's bill list of kind `curr` (1 for the account centre's
    // shortcut) and the audit-material list.
    virtual std::shared_ptr<kit::ViewController> makeLenderBills() const = 0;
    virtual std::shared_ptr<kit::ViewController> makeBorrowerBills(std::int32_t curr) const = 0;
    virtual std::shared_ptr<kit::ViewController> makeAuditMaterials() const = 0;

    // Makes `shell` the one the lower folders reach, for the rest of the
    // process or until another is installed.
    static void install(std::shared_ptr<const ApplicationShell> shell);
    // The installed shell; null until app/ installs one, and the callers then
    // answer as if nobody were logged in and there were no tabs.
    static const ApplicationShell* installed();
};

// The installed shell's showMainContainer(); nothing without a shell.
void showMainContainer();
// The installed shell's tab controller; null without a shell.
std::shared_ptr<kit::TabBarController> mainTabs();

}  // namespace mw

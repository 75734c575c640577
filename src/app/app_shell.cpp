/*
 * Serves lower screens that need the application without naming its classes: user and push ids are
 * read from the installed delegate at each call, while screens are made new or recognised by
 * dynamic type. installAppShell() registers the one shell and gives the change ledger its three
 * hooks.
 */
#include "app/app_shell.h"

#include <utility>

#include "account/financial_bills_view_controller.h"
#include "app/app_delegate.h"
#include "app/base_tab_bar_vc.h"
#include "app/tab_view_controller.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/change_ledger_voice.h"
#include "signin/login_view_controller.h"

namespace mw {

std::shared_ptr<UserInfo> AppShell::currentUser() const {
    const auto delegate = AppDelegate::shared();
    // The caller shares ownership, so a record it holds outlives a log-out that clears the
    // delegate's field.
    return delegate ? delegate->userInfo : nullptr;
}

void AppShell::setCurrentUser(std::shared_ptr<UserInfo> user) const {
    // A null user logs out. Without a delegate the user is dropped, not kept for one installed
    // later.
    if (const auto delegate = AppDelegate::shared()) delegate->userInfo = std::move(user);
}

std::optional<ApplicationShell::PushIds> AppShell::pushIds() const {
    const auto delegate = AppDelegate::shared();
    // Both ids or none: with userId set and channelId unset the result is nullopt, so a caller
    // never gets half a pair.
    if (!delegate || !delegate->userId || !delegate->channelId) return std::nullopt;
    return PushIds{*delegate->userId, *delegate->channelId};
}

void AppShell::showMainContainer() const {
    AppDelegate::showMainContainer();
}

std::shared_ptr<kit::TabBarController> AppShell::tabs() const {
    return TabViewController::shareTableView();
}

void AppShell::presentLogin(kit::ViewController& screen, bool withoutBackItem) const {
    auto login = kit::make<LoginViewController>();
    // Set before the login is wrapped and presented, so the choice is in place when the screen is
    // shown.
    login->isHideLeftBtn = withoutBackItem;
    screen.presentViewController(kit::make<BaseNavigationVC>(login), false);
}

bool AppShell::isTabController(const kit::ViewController& controller) const {
    return dynamic_cast<const TabViewController*>(&controller) != nullptr;
}

bool AppShell::lendsBackTitle(const kit::ViewController& below) const {
    return dynamic_cast<const BaseTabBarVC*>(&below) != nullptr;
}

std::shared_ptr<kit::ViewController> AppShell::makeLenderBills() const {
    return kit::make<FinancialBillsViewController>();
}

std::shared_ptr<kit::ViewController> AppShell::makeBorrowerBills(std::int32_t curr) const {
    auto bills = kit::make<BorrowingBillViewController>();
    bills->curr = curr;
    return bills;
}

std::shared_ptr<kit::ViewController> AppShell::makeAuditMaterials() const {
    return kit::make<LiteratureAuditViewController>();
}

void installAppShell() {
    // Made on the first call only; a repeated call installs the same shell again.
    static const auto shell = std::make_shared<const AppShell>();
    ApplicationShell::install(shell);
    // A function rather than a fixed id, so a change of user shows at the ledger's next question.
    ChangeLedger::setSignedInUser([] { return currentUserId(); });
    ChangeLedger::setVoiceMaker(changeLedgerVoice);
    // What the ledger tells in words that stay waits for the unlock: the
    // person would dismiss it unread, or read it and think it came past the
    // lock.
    ChangeLedger::setMayTell([] {
        // Looked up at each question; without a delegate there is no unlock to wait for, and the
        // answer is true.
        const auto delegate = AppDelegate::shared();
        return !delegate || !delegate->isUnlockPresented();
    });
}

}  // namespace mw

/*
 * Shows a grouped table with two one-row sections, one leading to the deal-password screen and one
 * carrying a switch. Loading the view dresses the bar first and then builds the table with this
 * controller as its weakly held data source and delegate. Both the row's text and the mode of the
 * screen it opens come from the current user's flag, read afresh at each use and not stored here.
 */
#include "security/mobile_pass_word_view_controller.h"

#include <string>

#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "security/security_form_look.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {
// With no current user this answers false, so the row then offers setting a password and the
// opened screen gets false too.
bool hasDealPassword() {
    const auto user = currentUser();
    return user && user->isPayPasswordStatus;
}
}  // namespace

MobilePassWordViewController::~MobilePassWordViewController() = default;

void MobilePassWordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void MobilePassWordViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    dressSecurityBar(*this, title());
}

void MobilePassWordViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<MobilePassWordViewController>();
    view()->backgroundColor = kit::Color::whiteColor();
    const kit::Rect bounds = view()->bounds();
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, bounds.width(), bounds.height()),
                                          kit::TableViewStyle::Grouped);
    // Weak pointers, as this controller owns the table and a strong pointer back would keep both
    // alive.
    tableView->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(tableView);
}

void MobilePassWordViewController::initNavigationBar() {
    dressSecurityBar(*this, "手机密码");
    navigationItem()->setLeftBarButtonItem(
        securityBackItem(sharedAs<MobilePassWordViewController>(), &MobilePassWordViewController::backClick));
}

void MobilePassWordViewController::backClick() {
    dismissViewController(true);
}

int MobilePassWordViewController::numberOfSectionsInTableView(kit::TableView&) {
    return 2;
}

int MobilePassWordViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MobilePassWordViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // One identifier per row, for example "cellid10" for section 1, row 0, so the cell holding the
    // switch is not reused for the deal-password row.
    const std::string identifier =
        "cellid" + std::to_string(indexPath.section) + std::to_string(indexPath.row);
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, identifier);
    if (indexPath.section == kDealPasswordSection) {
        // Read each time the row is drawn; the list does not reload by itself.
        cell->textLabel()->setText(hasDealPassword() ? "修改交易密码" : "设置交易密码");
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    } else {
        cell->textLabel()->setText("手势密码");
        // Made once and kept, so a redrawn row gets the same switch back in the position the user
        // left it.
        if (!switchView) switchView = kit::make<kit::Switch>(kit::Rect(250, 5, 51, 31));
        cell->addSubview(switchView);
    }
    return cell;
}

double MobilePassWordViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 20;
}

void MobilePassWordViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != kDealPasswordSection) return;
    auto deal = kit::make<SetNewDealPassWordViewController>();
    // Read at the tap, not taken from the row's text, which may be older.
    deal->ispayPasswordStatus = hasDealPassword();
    deal->statuStr = SetNewDealPassWordViewController::kPushedStatus;
    if (auto navigation = navigationController()) navigation->pushViewController(deal, true);
}

}  // namespace mw

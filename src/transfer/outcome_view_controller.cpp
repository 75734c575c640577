/*
 * Gives the outcome pages their common bar, background and details table, and opens the screen
 * behind a tapped row. The side set at construction picks both the row titles and the screens, and
 * the subclass supplies the identifier through handedOn(). A page calls initDetailsRows() before
 * adding the table, because the table's sections are counted from dataArr. A tap goes from the
 * table's delegate call through detailsScreen() to a push on the navigation controller.
 */
#include "transfer/outcome_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"

namespace mw {

// The side has no setter, so the titles and the screens they lead to cannot drift apart during a
// page's life.
OutcomeViewController::OutcomeViewController(Side side) : side_(side) {}

OutcomeViewController::~OutcomeViewController() = default;

// The order matters: a title's index becomes its table section, and detailsScreen() expects the
// right's details at 0 and the loan at 1.
void OutcomeViewController::initDetailsRows() {
    if (side_ == Side::Transfer) {
        dataArr = {"债权转让详情", "转让的借款标详情"};
    } else {
        dataArr = {"债权受让详情", "受让的借款标详情"};
    }
}

void OutcomeViewController::initNavigationBar() {
    setTitle(kTitle);
    // Outside a navigation controller there is no bar to dress, but the title and back item are
    // still set.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<OutcomeViewController>(), &OutcomeViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void OutcomeViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void OutcomeViewController::paintBackground() {
    view()->backgroundColor = kPageBackground;
}

// In a view 568 high the defaults put the table's top at 568 - 75 = 493 and its end at 563, which
// leaves 5 below it.
void OutcomeViewController::addDetailsTable(double rise, double height) {
    const kit::Rect bounds = view()->bounds();
    // This call creates detailsTable and sets its mask to flexible width only, so the wider mask
    // below has to come after it.
    addDetailsTable(kit::Rect(0, bounds.height() - rise, bounds.width(), height));
    // The view may be shortened under an opaque bar after loading; the table
    // stays at its bottom.
    detailsTable->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleTopMargin;
}

void OutcomeViewController::addDetailsTable(const kit::Rect& frame) {
    const auto self = sharedAs<OutcomeViewController>();
    detailsTable = kit::make<kit::TableView>(frame, kit::TableViewStyle::Grouped);
    detailsTable->separatorStyle = kit::TableViewCellSeparatorStyle::SingleLine;
    detailsTable->separatorColor = kDividerGrey;
    // With scrolling off, the frame has to hold every row. Two sections take 2 * (2 + 30 + 2) =
    // 68, which fits the default height of 70.
    detailsTable->scrollEnabled = false;
    detailsTable->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    detailsTable->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    detailsTable->autoresizingMask = kit::AutoresizingMask::FlexibleWidth;
    view()->addSubview(detailsTable);
}

// Each title gets a section of its own with a single row, so the section number alone identifies a
// row and the header and footer heights set the gap between rows.
int OutcomeViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArr.size());
}

int OutcomeViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> OutcomeViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // A reused cell still carries its former row's text, so the look and the text are set on every
    // pass, not just for a new cell.
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    cell->textLabel()->setFont(kit::Font::boldSystemFont(14));
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section beyond the titles gives an empty row instead of an out-of-range read.
    cell->textLabel()->setText(section < dataArr.size() ? dataArr[section] : std::string());
    return cell;
}

double OutcomeViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double OutcomeViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double OutcomeViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void OutcomeViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    // Deselecting comes before the lookup, so the row does not stay highlighted even when no
    // screen belongs to it.
    table.deselectRowAtIndexPath(indexPath, true);
    auto screen = detailsScreen(indexPath.section);
    if (!screen) return;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

// Makes a new screen on each call and gives it the identifier before it is pushed, so the value is
// in place when its view loads. A section other than 0 or 1 gives null, which
// didSelectRowAtIndexPath takes as nothing to open; a page with further rows has to handle those
// itself.
std::shared_ptr<kit::ViewController> OutcomeViewController::detailsScreen(int section) const {
    const std::string& id = handedOn();
    if (side_ == Side::Transfer) {
        if (section == 0) {
            auto details = kit::make<CreditorRightTransferDetailsViewController>();
            details->sign = id;
            return details;
        }
        if (section == 1) {
            auto loan = kit::make<TransferloanStandardDetailsViewController>();
            loan->sign = id;
            return loan;
        }
        return nullptr;
    }
    if (section == 0) {
        auto details = kit::make<CreditorRightAssigneeDetailsViewController>();
        details->signId = id;
        return details;
    }
    if (section == 1) {
        auto loan = kit::make<AssigneeLoanStandardDetailsViewController>();
        loan->signId = id;
        return loan;
    }
    return nullptr;
}

}  // namespace mw

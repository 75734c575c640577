/*
 * Builds the filter's table on top of the base class, which supplies the group sections, and
 * appends two of its own: an inert blank row and a row with the two buttons. Cells are chosen by
 * comparing the section with the Section enum, so the base must count exactly three groups for
 * kSpacer (3) and kButtons (4) to be the last two.
 */
#include "transfer/credit_screen_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "screen/button_layer.h"

namespace mw {

namespace {
constexpr double kFilterTableTop = 64;
}  // namespace

// The two groups given here must keep the order of kRate and kPrincipal; each list opens with its
// caption, followed by its bands.
CreditScreenViewController::CreditScreenViewController()
    : FilterPanelController(kScreenListKey, kScreenNotification,
                            {{"利率", "10%以下", "10%-15%", "15%-20%", "20%以上"},
                             {"待收本金", "1000以下", "1001-5000", "5001-10000", "10001-30000", "30000以上"}},
                            30) {}

CreditScreenViewController::~CreditScreenViewController() = default;

void CreditScreenViewController::buildViews(double width, double height) {
    // The size shrinks by the same amounts as the origin moves, so the table still ends at the
    // view's right and bottom edges.
    makeTable(kit::Rect(leftMargin, kFilterTableTop, width - leftMargin, height - kFilterTableTop));
}

int CreditScreenViewController::numberOfSectionsInTableView(kit::TableView& table) {
    return FilterPanelController::numberOfSectionsInTableView(table) + 2;
}

std::shared_ptr<kit::TableViewCell> CreditScreenViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    if (indexPath.section == kButtons) return buttonsCell(table);
    if (indexPath.section != kSpacer) return FilterPanelController::cellForRowAtIndexPath(table, indexPath);
    // The section number is part of the identifier, so the spacer asks for "cellid3" and cannot be
    // handed the button row's "cellid4".
    const std::string identifier = kit::format("cellid%ld", indexPath.section);
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    }
    // Applied to reused and new cells alike; with touches off the blank row cannot be tapped.
    cell->expandable = false;
    cell->userInteractionEnabled = false;
    return cell;
}

std::shared_ptr<kit::TableViewCell> CreditScreenViewController::buttonsCell(kit::TableView& table) {
    const std::string identifier = kit::format("cellid%ld", static_cast<int>(kButtons));
    // A reused row already carries its buttons, so it goes back untouched instead of getting a
    // second pair.
    if (auto reused = table.dequeueReusableCell(identifier)) return reused;
    auto cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, identifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    // With the inset of 30, "清空" spans x 5 to 95 and "确定" 100 to 190. This call has to precede the
    // addSubview lines, which read emptyBtn and SureBtn.
    connectButtons(kit::make<ButtonLayer>(kit::Rect(leftMargin - 25, 8, 90, 25), "清空"),
                   kit::make<ButtonLayer>(kit::Rect(leftMargin + 70, 8, 90, 25), "确定"));
    cell->contentView()->addSubview(emptyBtn);
    cell->contentView()->addSubview(SureBtn);
    return cell;
}

}  // namespace mw

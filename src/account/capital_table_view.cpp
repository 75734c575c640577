/*
 * Gives PagedListView what is particular to the fund flow: the request parameters of a page, the
 * parsing of its rows and the cell that draws them. capitalType holds the direction and goes into
 * the request, so showDataWithIndex sets it before calling showData.
 */
#include "account/capital_table_view.h"

#include "account/capital_cell.h"
#include "kit/foundation/format.h"
#include "screen/ui_table_view_cell_line.h"
#include "user/current_user.h"

namespace mw {

CapitalTableView::CapitalTableView(const kit::Rect& frame)
    : PagedListView(frame, PullUpIndicator::StopsAtOnce, true) {}

CapitalTableView::~CapitalTableView() = default;

void CapitalTableView::describeExtra(kit::Json& out) const {
    PagedListView::describeExtra(out);
    out["capitalType"] = capitalType;
}

void CapitalTableView::showDataWithIndex(std::int64_t index) {
    if (index == 0) capitalType = kIncome;
    if (index == 1) capitalType = kExpense;
    showData();
}

void CapitalTableView::loadData() {
    loadFirstPage();
}

// Returns nullopt without a current user, so there are no parameters with an empty id. For page 3
// of the expenses, "status" is "2" and "currPage" is "3".
std::optional<kit::Parameters> CapitalTableView::parametersOf(std::int64_t page) const {
    if (!currentUser()) return std::nullopt;
    return kit::Parameters{{"OPT", kOperation},
                           {"status", kit::format("%ld", static_cast<long>(capitalType))},
                           {"currPage", kit::format("%ld", static_cast<long>(page))},
                           {"pageSize", kPageSize},
                           {"userId", currentUserId()}};
}

std::vector<CapitalModel> CapitalTableView::rowsOfPage(const kit::Value& reply) const {
    return rowsOf<CapitalModel>(reply["userAccountList"], &CapitalModel::fromRecord);
}

// ---- Table

std::shared_ptr<kit::TableViewCell> CapitalTableView::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CapitalCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<CapitalCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    // rowAt gives null when it has no row for the index; the cell is then returned without being
    // filled.
    if (const CapitalModel* model = rowAt(indexPath.row)) cell->setCellModel(*model);
    // Done for reused cells too, as the cell may now stand at another index path.
    Line::setDottedLineWithTableView(*cell, table, indexPath);
    return cell;
}

}  // namespace mw

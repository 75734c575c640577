/*
 * Supplies the parts of a paged investment list that depend on its kind: the request parameters,
 * the reading of reply rows, and the cells. They all go by investType, so the kind set at
 * construction or by showDataWithIndex decides which operation is sent, which keys are read from a
 * row, and how tall its cell is. Loading and storing the pages is left to PagedListView.
 */
#include "account/invest_table_view.h"

#include "account/invest_cell.h"
#include "kit/foundation/format.h"
#include "screen/ui_table_view_cell_line.h"
#include "user/current_user.h"

namespace mw {

namespace {

bool isKind(std::int64_t index) {
    return index == InvestModel::kTenderRecords || index == InvestModel::kBeingRepaid ||
           index == InvestModel::kRepaid;
}

}  // namespace

InvestTableView::InvestTableView(const kit::Rect& frame, std::int64_t index)
    : PagedListView(frame, PullUpIndicator::TurnsUntilReply, false) {
    if (isKind(index)) investType = index;
}

InvestTableView::~InvestTableView() = default;

void InvestTableView::describeExtra(kit::Json& out) const {
    PagedListView::describeExtra(out);
    out["investType"] = investType;
}

std::optional<std::string> InvestTableView::operationOf(std::int64_t type) {
    switch (type) {
        case InvestModel::kTenderRecords:
            return "35";
        case InvestModel::kBeingRepaid:
            return "161";
        case InvestModel::kRepaid:
            return "162";
        default:
            return std::nullopt;
    }
}

void InvestTableView::showDataWithIndex(std::int64_t index) {
    // The kind has to be set before showData, because parametersOf and rowsOfPage read it.
    if (isKind(index)) investType = index;
    showData();
}

std::optional<kit::Parameters> InvestTableView::parametersOf(std::int64_t page) const {
    // investType is a public field and can hold a value without an operation; that gives no
    // parameters, just as a missing user does.
    const auto operation = operationOf(investType);
    // Without a user the screen asks for a login; the page only stops turning.
    if (!currentUser() || !operation) return std::nullopt;
    return kit::Parameters{{"OPT", *operation},
                           {"currPage", kit::format("%ld", static_cast<long>(page))},
                           {"pageSize", kPageSize},
                           {"userId", currentUserId()}};
}

std::vector<InvestModel> InvestTableView::rowsOfPage(const kit::Value& reply) const {
    // A page of another kind never comes this far: the rows are of the kind shown.
    return rowsOf<InvestModel>(
        reply["list"], [this](const kit::Value& row) { return InvestModel::fromRow(row, investType); });
}

// ---- Table

std::shared_ptr<kit::TableViewCell> InvestTableView::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& indexPath) {
    // The cast is null when there is no cell to reuse and also when the cell is of another type;
    // both lead to a new one.
    auto cell = std::dynamic_pointer_cast<InvestCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        // The flag picks the shape once: kind 0 gives the short cell, 1 and 2 the long one.
        // heightForRowAtIndexPath makes the same split, 70 against 110, and the two must stay in
        // step.
        cell = kit::make<InvestCell>(kit::TableViewCellStyle::Default, kCellIdentifier,
                                     investType != InvestModel::kTenderRecords);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    if (const InvestModel* model = rowAt(indexPath.row)) cell->setInvestModel(*model, investType);
    Line::setDottedLineWithTableView(*cell, table, indexPath);
    return cell;
}

double InvestTableView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return investType == InvestModel::kTenderRecords ? InvestCell::kShortRowHeight
                                                     : InvestCell::kLongRowHeight;
}

}  // namespace mw

/*
 * Adds typed storage and row drawing to the credit-point list skeleton. The constructor creates a
 * PagedRows that sends pages through requestData, parses them through readPage and redraws through
 * reloadList; the base class owns it, while rows_ and dataArrays are references into it. A reply
 * enters at takePage and its entries end up in dataArrays, from which rowCount and rowCell serve
 * the table. The record type decides at compile time which cell class is used.
 */
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "borrow/audit_data_points_cell.h"
#include "borrow/integral_detail.h"
#include "borrow/integral_list_view_controller.h"
#include "borrow/integral_subsidiary_cell.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "net/reply.h"
#include "screen/paged_rows.h"

namespace mw {

// A credit-point list holding its entries as `Record`s: the audit list
// (IntegralDetail) draws AuditDataPointsCell rows, the other four hand their
// entry to an IntegralSubsidiaryCell of their row kind.
template <class Record>
class IntegralRecordList : public IntegralListViewController {
  public:
    // The lambdas capture `this` before the base class is constructed, so they must not run until
    // construction is over; the first pull comes from viewDidLoad. The static_cast back from
    // PagedList is valid because this same constructor made the object as PagedRows<Record>.
    explicit IntegralRecordList(IntegralList kind)
        : IntegralListViewController(
              kind, std::make_unique<PagedRows<Record>>(
                        [this](const PageCursor::Page& page) { return requestData(page); },
                        [this](const kit::Value& reply) { return readPage(reply); }, pagingOf(kind),
                        typename PagedRows<Record>::RowOptions{.redraw = [this] { reloadList(); }})),
          rows_(static_cast<PagedRows<Record>&>(list)) {}

  private:
    // Must stay declared before dataArrays, whose initializer reads it; members are initialized in
    // declaration order.
    PagedRows<Record>& rows_;

  public:
    // The entries in reply order, page after page.
    std::vector<Record>& dataArrays = rows_.rows();

  protected:
    PageReply takePage(const std::shared_ptr<kit::DataTask>& task, const kit::Value& answer) override {
        return rows_.take(task, answer);
    }
    std::size_t rowCount() const override { return dataArrays.size(); }
    void clearRows() override { dataArrays.clear(); }

    // The entries of a page, and the total the server counts.
    std::optional<std::vector<Record>> readPage(const kit::Value& reply) {
        // The rows sit two levels down, at list.page, next to list.totalCount. The total is
        // overwritten with each page read.
        const kit::Value page = reply["list"];
        total = replyInteger(page["totalCount"]);
        return rowsOf<Record>(page["page"], &Record::fromRow);
    }

    std::shared_ptr<kit::TableViewCell> rowCell(kit::TableView& table, std::size_t index) override {
        const Record& entry = dataArrays[index];
        if constexpr (std::is_same_v<Record, IntegralDetail>) {
            // The cast gives null both when no cell is waiting and when the waiting one is of
            // another class; either way a new cell is made.
            auto cell = std::dynamic_pointer_cast<AuditDataPointsCell>(
                table.dequeueReusableCell(AuditDataPointsCell::kIdentifier));
            if (!cell)
                cell = kit::make<AuditDataPointsCell>(kit::TableViewCellStyle::Default,
                                                      AuditDataPointsCell::kIdentifier);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            cell->DocumentNameLabel->setText(entry.auditItemName);
            cell->resultLabel->setText(kit::format("审核观点:%@", entry.suggestion));
            cell->backView->image = kit::Image::named("integral_red_back");
            // The score is a 64-bit integer, and the cast to long makes the argument match %ld. A
            // score of 20 shows as "+20".
            cell->scoreLabel->setText(kit::format("+%ld", static_cast<long>(entry.score)));
            cell->timeLabel->setText(entry.auditTime);
            return cell;
        } else {
            auto cell = std::dynamic_pointer_cast<IntegralSubsidiaryCell>(
                table.dequeueReusableCell(IntegralSubsidiaryCell::kIdentifier));
            if (!cell)
                cell = kit::make<IntegralSubsidiaryCell>(kit::TableViewCellStyle::Default,
                                                         IntegralSubsidiaryCell::kIdentifier);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            // The kind and the entry must both be set before the cell is laid out, since
            // layoutSubviews picks the row's form by typeRow. The entry is passed by value, so the
            // cell keeps its own copy.
            cell->typeRow = members().typeRow;
            cell->fillCellWithObject(entry);
            return cell;
        }
    }
};

}  // namespace mw

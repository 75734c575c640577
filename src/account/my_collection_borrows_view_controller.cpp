/*
 * Maps the reply's collected bids to CollectionBorrow values and supplies what the base list needs
 * for each one. The constructor gives the base its operations, removal key and heights; the
 * overrides then turn a raw row into a record and derive the cell, removal id and detail page from
 * it. Two ids travel in each record and are not interchangeable: `rowId` opens the detail, `bidId`
 * removes the favourite.
 */
#include "account/my_collection_borrows_view_controller.h"

#include "account/collection_borrows_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

MyCollectionBorrowsViewController::MyCollectionBorrowsViewController()
    : FavouritesListViewController(
          Tab{kListOperation, kRemoveOperation, "bidId", kRowHeight, kHeaderHeight, kFooterHeight}) {}

MyCollectionBorrowsViewController::~MyCollectionBorrowsViewController() = default;

CollectionBorrow MyCollectionBorrowsViewController::borrowOf(const kit::Value& record) {
    CollectionBorrow bid;
    bid.rowId = displayText(record["id"]);
    bid.title = displayText(record["title"]);
    // `type` holds the address of the bid's small picture, not a kind or category.
    bid.type = imageAddress(record["small_image_filename"]);
    bid.status = replyInteger(record["status"]);
    // A null level (or one without a picture) leaves the badge empty.
    bid.creditLevel = imageAddress(record["creditLevelApp"]["imageFilename"]);
    bid.amount = replyDouble(record["amount"]);
    bid.apr = replyDouble(record["apr"]);
    // A fractional term counts its whole months (days, years) only.
    bid.period = replyInteger(record["period"]);
    bid.periodUnit = replyInteger(record["period_unit"]);
    bid.productItemCount = replyInteger(record["product_item_count"]);
    bid.userItemCountTrue = replyInteger(record["user_item_count_true"]);
    bid.bidId = replyInteger(record["bid_id"]);
    return bid;
}

// The time goes unnamed because nothing read from a bid depends on the clock.
CollectionBorrow MyCollectionBorrowsViewController::recordOf(const kit::Value& row, double) const {
    return borrowOf(row);
}

std::int64_t MyCollectionBorrowsViewController::removalIdOf(const CollectionBorrow& record) const {
    return record.bidId;
}

std::shared_ptr<kit::TableViewCell> MyCollectionBorrowsViewController::cellFor(
    kit::TableView& table, const CollectionBorrow* record) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // class, so either case ends in a new cell.
    auto cell =
        std::dynamic_pointer_cast<CollectionBorrowsTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<CollectionBorrowsTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
        // Set only at creation, since a reused cell has already been through this branch.
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    if (record) cell->fillCellWithObject(*record);
    return cell;
}

std::shared_ptr<kit::ViewController> MyCollectionBorrowsViewController::detailOf(
    const CollectionBorrow& record) const {
    auto detail = kit::make<BorrowingDetailsViewController>();
    // The detail is keyed by the reply's "id", kept as text, and not by the numeric "bid_id" used
    // for removal.
    detail->borrowID = record.rowId;
    return detail;
}

}  // namespace mw

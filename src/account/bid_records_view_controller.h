#pragma once

#include <cstdint>
#include <vector>

#include "account/bid_records.h"
#include "account/bid_records_cell.h"
#include "account/bid_sections_view_controller.h"

namespace mw {

// The lender's tenders, titled "我的投标记录" (operation 40), page by page, one
// per section: the amount, the date, the bid's number and the state of the
// creditor right the tender created. A row opens the bid.
class BidRecordsViewController : public BidSectionsViewController<BidRecords, BidRecordsCell> {
  public:
    static constexpr const char* kTitle = "我的投标记录";
    static constexpr const char* kOperation = "40";
    // Set in `total` just before a pull-down and a pull-up are sent.
    static constexpr std::int64_t kPullDown = 1;
    static constexpr std::int64_t kPullUp = 2;

    ~BidRecordsViewController() override;

    // The first page, replacing the list.
    void headerRereshing() override;
    // The page after the last one loaded, added after it; nothing while a
    // page is out.
    void footerRereshing() override;

    // The tenders in reply order, one section each.
    std::vector<BidRecords>& collectionArrays = list.rows();
    // The pages read into the list that shows.
    const PageCursor& cursor = list.cursor();

  protected:
    const char* title() const override { return kTitle; }
    const char* operation() const override { return kOperation; }
    bool hasPullUp() const override { return true; }
    BidRecords rowOf(const kit::Value& row) const override { return BidRecords::fromRecord(row); }
    void fillCell(BidRecordsCell& cell, const BidRecords& record) const override;
    void describeBid(BorrowingDetailsViewController& detail, const BidRecords& record) const override;
};

}  // namespace mw

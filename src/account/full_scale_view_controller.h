#pragma once

#include <string>
#include <vector>

#include "account/bid_sections_view_controller.h"
#include "screen/auditing_loan_cell.h"
#include "screen/tender.h"

namespace mw {

// The bids the lender has invested in that still wait to be fully
// subscribed, titled "等待满标的理财标" (operation 41), one per section: the
// title, the type picture, the audit materials missing and not passed, and the
// progress in a round badge. No control asks for more than the first page. A
// row opens the bid.
class FullScaleViewController : public BidSectionsViewController<Tender, AuditingLoanCell> {
  public:
    static constexpr const char* kTitle = "等待满标的理财标";
    static constexpr const char* kOperation = "41";
    static constexpr const char* kBadgeImage = "round_back";
    // The kinds of page request: a pull-down's page 1 replaces the list, a
    // further page is added after it.
    static constexpr int kPullDown = 1;
    static constexpr int kPullUp = 2;

    ~FullScaleViewController() override;

    void headerRereshing() override;
    // The next page; no control sends it.
    void footerRereshing() override;

    // HTTPClientDelegate.
    void startRequest() override;

    // The progress badge's text: the percentage cut to a whole number.
    static std::string progressText(double loanSchedule);

    // The bids in reply order, one section each.
    std::vector<Tender>& dataArrays = list.rows();

  protected:
    const char* title() const override { return kTitle; }
    const char* operation() const override { return kOperation; }
    bool hasPullUp() const override { return false; }
    Tender rowOf(const kit::Value& row) const override { return Tender::fromFullScaleRow(row); }
    void fillCell(AuditingLoanCell& cell, const Tender& bid) const override;
    void describeBid(BorrowingDetailsViewController& detail, const Tender& bid) const override;
};

}  // namespace mw

#pragma once

#include <cstdint>

#include "account/month_bill_list_view_controller.h"
#include "borrow/borrowing_bill.h"
#include "borrow/borrowing_bill_table_view_cell.h"
#include "kit/foundation/notification_center.h"

namespace mw {

// The borrower's bills (operation 87), a month-grouped bill list (see
// MonthBillListViewController): each row the loan's title, the due day, the
// amount and the bill's state icons; a tap opens the bill detail, with its
// repay button for an unpaid bill with no period left to check. A repayment
// accepted in any bill detail ("BorrowingBillSuccess") reloads from page 1.
//
// Pushed by the bid detail (`curr` 0), whose back pops it; presented in a
// container of its own by the account centre (`curr` 1), whose back makes the
// tabs the content again of a side-menu container holding it or, with none
// holding it, dismisses it (leaveScreen).
class BorrowingBillViewController
    : public MonthBillListViewController<BorrowingBill, BorrowingBillTableViewCell> {
  public:
    static constexpr const char* kOperation = "87";
    static constexpr const char* kRepaidNotification = "BorrowingBillSuccess";

    ~BorrowingBillViewController() override;

    void viewDidLoad() override;
    void backClick() override;
    // Observer of "BorrowingBillSuccess".
    void updateTable(const kit::Notification& note);

    // 1 when the account centre presented the list.
    std::int32_t curr = 0;

  protected:
    const char* operation() const override { return kOperation; }
    kit::Value rowsOf(const kit::Value& answer) const override { return answer["page"]["page"]; }
    kit::Value totalOf(const kit::Value& answer) const override { return answer["page"]["totalCount"]; }
    BorrowingBill billOf(const kit::Value& row) const override { return BorrowingBill::fromRow(row); }
    void fillCell(BorrowingBillTableViewCell& cell, const BorrowingBill& bill) override;
    void openBill(const BorrowingBill& bill) override;
    kit::Color pageColor() const override { return kit::Color::greenColor(); }
    kit::BarButtonItemStyle cancelStyle() const override { return kit::BarButtonItemStyle::Done; }
};

}  // namespace mw

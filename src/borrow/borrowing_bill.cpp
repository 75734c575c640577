/*
 * Converts one reply row into a bill whose dates are already display text, and derives from status
 * and checkPeriod how its detail opens.
 */
#include "borrow/borrowing_bill.h"

#include "borrow/bill_state_icons.h"
#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

BorrowingBill BorrowingBill::fromRow(const kit::Value& row) {
    BorrowingBill bill;
    bill.title = displayText(row["title"]);
    bill.sign = displayText(row["sign"]);
    bill.repaymentAmount = replyDouble(row["repayment_amount"]);
    bill.isOverdue = replyInteger(row["is_overdue"]);
    bill.status = replyInteger(row["status"]);
    // So spelled by the server.
    bill.checkPeriod = replyInteger(row["chechPeriod"]);
    bill.time = serverTimeText(row["repayment_time"], "MM-dd");
    bill.time1 = serverTimeText(row["repayment_time"], "yyyy年MM月");
    return bill;
}

bool BorrowingBill::isPay() const {
    // An unpaid bill gives false at checkPeriod 0 and true at 1; other statuses give true without
    // checkPeriod being looked at.
    if (isUnpaidBillStatus(status)) return checkPeriod >= 1;
    return true;
}

}  // namespace mw

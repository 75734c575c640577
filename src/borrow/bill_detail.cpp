/*
 * Copies the bill object of a reply into a BillDetail, member by member, through helpers that give
 * text, numbers or dates. One member is derived instead of read: the periods left.
 */
#include "borrow/bill_detail.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

BillDetail BillDetail::fromReply(const kit::Value& billDetail) {
    BillDetail bill;
    if (!billDetail.exists()) return bill;
    bill.userName = displayText(billDetail["user_name"]);
    bill.bidTitle = displayText(billDetail["bid_title"]);
    bill.loanAmount = displayText(billDetail["loan_amount"]);
    bill.loanPrincipalInterest = displayText(billDetail["loan_principal_interest"]);
    bill.loanPeriods = replyInteger(billDetail["loan_periods"]);
    bill.apr = replyDouble(billDetail["apr"]);
    // Kept as text because the repayment request sends this same amount back as "payAmount".
    bill.currentPayAmount = displayText(billDetail["current_pay_amount"]);
    // Both counts must be read before the difference below: 12 periods with 5 repaid leave 7.
    bill.hasPayedPeriods = replyInteger(billDetail["has_payed_periods"]);
    // Both counts lie within a reply number's range: the difference fits.
    bill.remainPeriods = bill.loanPeriods - bill.hasPayedPeriods;
    bill.repaymentTime = serverTimeText(billDetail["repayment_time"], "yyyy-MM-dd");
    bill.billNumber = displayText(billDetail["bill_number"]);
    bill.produceBillTime = serverTimeText(billDetail["produce_bill_time"], "yyyy-MM-dd");
    bill.repaymentType = displayText(billDetail["repayment_type"]);
    bill.userBalance = displayText(billDetail["user_balance"]);
    bill.userAmount = displayText(billDetail["user_amount"]);
    return bill;
}

}  // namespace mw

/*
 * Turns rows of the bills reply into records, draws them in cells and opens a bill's statement on
 * a tap. The base class drives this through the overrides in the header, which forward to
 * billFromRow and showBill. A bill's status code alone decides its two badges and whether its row
 * reacts to touches.
 */
#include "account/financial_bills_view_controller.h"

#include "account/f_bill_detail_view_controller.h"
#include "common/server_time_text.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/list_search_bar.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

FinancialBillsViewController::~FinancialBillsViewController() = default;

void FinancialBillsViewController::backClick() {
    dismissViewController(true);
}

// ---- Replies

FinancialBills FinancialBillsViewController::billFromRow(const kit::Value& row) {
    FinancialBills bill;
    bill.title = displayText(row["title"]);
    bill.userId = displayText(row["user_id"]);
    bill.incomeAmounts = replyDouble(row["income_amounts"]);
    bill.sign = displayText(row["sign"]);
    bill.status = static_cast<std::int32_t>(replyInt(row["status"]));
    bill.kId = displayText(row["id"]);
    // One server time feeds both texts: a repayment on 5 March 2016 gives "03-05" for the row and
    // "2016年03月" for its month group.
    bill.time = serverTimeText(row["repayment_time"], "MM-dd");
    bill.time1 = serverTimeText(row["repayment_time"], "yyyy年MM月");
    return bill;
}

// ---- Rows

std::string FinancialBillsViewController::overdueBadge(std::int32_t status) {
    // The two badges read the same code independently: -3 and -4 are overdue and received, -2 and
    // -6 overdue and not received, and 0 is received without being overdue.
    switch (status) {
        case -2:
        case -3:
        case -4:
        case -6:
            return FinancialBillsCell::kOverdueBadge;
        default:
            return {};
    }
}

std::string FinancialBillsViewController::repayBadge(std::int32_t status) {
    switch (status) {
        case 0:
        case -3:
        case -4:
            return FinancialBillsCell::kReceivedBadge;
        case kTransferred:
            return FinancialBillsCell::kTransferredBadge;
        default:
            return FinancialBillsCell::kNotReceivedBadge;
    }
}

void FinancialBillsViewController::showBill(FinancialBillsCell& cell, const FinancialBills& bill) {
    cell.titleLabel->setText(bill.title);
    cell.moneyLabel->setText(kit::format("%.2f元", bill.incomeAmounts));
    cell.timeLabel->setText(bill.time);
    // The badges start under the amount's left edge, side by side.
    const double x = cell.moneyLabel->frame().x();
    // Cells are reused, so both branches set the image and both frames again. With the amount at x
    // 190, an overdue bill has badges at 190 and 214; otherwise the overdue view shrinks to
    // nothing and the repayment badge moves to 190.
    const std::string overdue = overdueBadge(bill.status);
    if (!overdue.empty()) {
        cell.overdueView->image = kit::Image::named(overdue);
        cell.overdueView->setFrame(kit::Rect(x, 30, 20, 20));
        cell.repayView->setFrame(kit::Rect(x + 24, 30, 30, 20));
    } else {
        cell.overdueView->image = nullptr;
        cell.overdueView->setFrame(kit::Rect(x, 30, 0, 0));
        cell.repayView->setFrame(kit::Rect(x, 30, 32, 20));
    }
    cell.repayView->image = kit::Image::named(repayBadge(bill.status));
    // Assigned on every fill, so a cell that last showed a transferred bill takes touches again.
    cell.userInteractionEnabled = bill.status != kTransferred;
}

void FinancialBillsViewController::openBill(const FinancialBills& bill) {
    // A bill without an identifier opens too: its statement then asks for
    // nothing and its rows say why they open nothing.
    auto detail = kit::make<FBillDetailViewController>();
    // Set before the push, because the statement needs the identifier by the time its view loads.
    detail->sign = bill.sign;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

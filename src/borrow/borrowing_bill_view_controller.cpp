/*
 * Supplies the borrower's side of a month-by-month bill list: how a row is filled, what a tap
 * opens and where back leads. A tap pushes the bill's detail; when a repayment is announced by
 * notification, updateTable reloads the list from the start.
 */
#include "borrow/borrowing_bill_view_controller.h"

#include "borrow/bill_state_icons.h"
#include "borrow/billing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/leave_screen.h"
#include "screen/navigator.h"

namespace mw {

BorrowingBillViewController::~BorrowingBillViewController() {
    // Undoes the registration from viewDidLoad. It passes the plain pointer because no shared
    // pointer to the object can be obtained during destruction.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void BorrowingBillViewController::viewDidLoad() {
    MonthBillListViewController::viewDidLoad();
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<BorrowingBillViewController>(),
                                                         kRepaidNotification,
                                                         &BorrowingBillViewController::updateTable);
}

void BorrowingBillViewController::updateTable(const kit::Notification&) {
    headerRereshing();
}

void BorrowingBillViewController::backClick() {
    // Any curr other than 1 goes back by popping. At 1 the screen leaves through leaveScreen,
    // whose callback puts the main tabs into the side menu.
    if (curr != 1) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    leaveScreen(*this,
                [](kit::SideMenuController& sideMenu) { sideMenu.setContentViewController(mainTabs()); });
}

void BorrowingBillViewController::fillCell(BorrowingBillTableViewCell& cell, const BorrowingBill& bill) {
    cell.titleLabel->setText(bill.title);
    cell.timeLabel->setText(bill.time);
    showBillStateIcons(*cell.overdueView, *cell.repayView, cell.moneyLabel->frame().x(), bill.isOverdue != 0,
                       bill.status);
    cell.moneyLabel->setText(kit::format("%.2f元", bill.repaymentAmount));
}

void BorrowingBillViewController::openBill(const BorrowingBill& bill) {
    auto detail = kit::make<BillingDetailsViewController>();
    detail->billId = bill.sign;
    // Worked out at the tap from the row as last loaded.
    detail->isPay = bill.isPay();
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

#include "borrow/borrowing_bill_view_controller.h"

#include "app/tab_view_controller.h"
#include "borrow/bill_state_icons.h"
#include "borrow/billing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/side_menu_controller.h"

namespace mw {

BorrowingBillViewController::~BorrowingBillViewController() {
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

namespace {
// The side-menu container whose content holds the list. One that only lies
// under the presentations the list came up in does not hold it: making the
// tabs its content would leave the list showing over them.
std::shared_ptr<kit::SideMenuController> sideMenuAroundBills(const kit::ViewController& bills) {
    for (auto parent = bills.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto sideMenu = std::dynamic_pointer_cast<kit::SideMenuController>(parent)) return sideMenu;
    }
    return nullptr;
}
}  // namespace

void BorrowingBillViewController::backClick() {
    if (curr != 1) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    if (auto sideMenu = sideMenuAroundBills(*this)) {
        sideMenu->setContentViewController(TabViewController::shareTableView());
        return;
    }
    // Presented (the account centre's way): closing the presentation is the
    // only way back.
    dismissViewController(true);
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
    detail->isPay = bill.isPay();
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

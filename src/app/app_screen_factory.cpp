/*
 * Makes a new screen on each call and returns it as a plain view controller, so callers need not
 * know the concrete class. Nothing is cached here.
 */
#include "app/app_screen_factory.h"

#include "account/financial_bills_view_controller.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "borrow/literature_audit_view_controller.h"

namespace mw {

std::shared_ptr<kit::ViewController> AppScreenFactory::makeLenderBills() const {
    return kit::make<FinancialBillsViewController>();
}

std::shared_ptr<kit::ViewController> AppScreenFactory::makeBorrowerBills(std::int32_t curr) const {
    auto bills = kit::make<BorrowingBillViewController>();
    // Handed on unchecked, while the concrete type is still at hand.
    bills->curr = curr;
    return bills;
}

std::shared_ptr<kit::ViewController> AppScreenFactory::makeAuditMaterials() const {
    return kit::make<LiteratureAuditViewController>();
}

}  // namespace mw

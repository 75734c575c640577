/*
 * Configures the shared debt list for the assignments tab. One Setup carries the operation, the
 * keys and the cell kind, along with a table that ties codes from -1 to 3 to functions making the
 * page a row opens. Such a function gets the row's record and copies the fields its page needs
 * before returning it, so the pages never see the record itself.
 */
#include "transfer/assignee_debt_view_controller.h"

#include "kit/foundation/format.h"
#include "transfer/assignee_debt_failure_view_controller.h"
#include "transfer/assignee_successed_view_controller.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"

namespace mw {

namespace {

// The amounts the offer pages take are texts without decimals.
std::string wholeAmount(double amount) {
    // Precision zero rounds to the nearest whole number and does not cut: 1234.6 gives "1235".
    return kit::format("%.f", amount);
}

// A page that only needs the assignment's sign id.
template <class Page>
std::shared_ptr<kit::ViewController> bySignId(const DebtManagement& record) {
    // Page needs a default constructor and a public signId; a page that takes more fields gets its
    // own function in the table below.
    auto page = kit::make<Page>();
    page->signId = record.signId;
    return page;
}

DebtListViewController::Setup assignmentsSetup() {
    // The values are matched to Setup's fields by position. The two neighbouring flags could be
    // swapped without a compile error, so keep the order in step with the struct.
    return {AssigneeDebtViewController::kOperation,
            "transferRefresh",
            "transaction_time",
            true,
            true,
            DebtManagementCell::List::Assignments,
            {
                {{-1}, std::nullopt, bySignId<AssigneeDebtFailureViewController>},
                {{0},
                 std::nullopt,
                 [](const DebtManagement& record) -> std::shared_ptr<kit::ViewController> {
                     auto page = kit::make<AssigneeingDebtViewController>();
                     // The page needs both ids: signId reads its details and opens its links,
                     // while sign goes with a raised bid.
                     page->signId = record.signId;
                     page->sign = record.sign;
                     return page;
                 }},
                {{1}, std::nullopt, bySignId<AssigneeSuccessedViewController>},
                // The offer page sends what it gets as signId as the transfer's sign.
                {{2},
                 std::nullopt,
                 [](const DebtManagement& record) -> std::shared_ptr<kit::ViewController> {
                     auto page = kit::make<DirectionalTransferViewController>();
                     page->signId = record.sign;
                     page->bidName = record.bidName;
                     page->receivedAmount = wholeAmount(record.transferPrice);
                     page->maxOfferPrice = wholeAmount(record.maxOfferPrice);
                     return page;
                 }},
                {{3},
                 std::nullopt,
                 [](const DebtManagement& record) -> std::shared_ptr<kit::ViewController> {
                     auto page = kit::make<ConfirmedViewController>();
                     // Here sign and signId each go under their own name, unlike in the offer
                     // page's entry above.
                     page->sign = record.sign;
                     page->bidName = record.bidName;
                     page->signId = record.signId;
                     page->receivedAmount = wholeAmount(record.transferPrice);
                     page->maxOfferPrice = wholeAmount(record.maxOfferPrice);
                     return page;
                 }},
            }};
}

}  // namespace

AssigneeDebtViewController::AssigneeDebtViewController() : DebtListViewController(assignmentsSetup()) {}

AssigneeDebtViewController::~AssigneeDebtViewController() = default;

}  // namespace mw

/*
 * Sets up the shared debt list for the transfers the user put up. transfersSetup() returns the
 * list's whole configuration, ending in a table that pairs status codes with functions that build
 * a page. The constructor hands it to DebtListViewController, so this class holds no state of its
 * own and only adds a title and a back item once the base view has loaded.
 */
#include "transfer/transfer_debt_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"
#include "transfer/auditing_debt_view_controller.h"
#include "transfer/tranfer_failure_view_controller.h"
#include "transfer/tranfer_no_pass_view_controller.h"
#include "transfer/tranfer_successed_view_controller.h"
#include "transfer/tranfering_debt_view_controller.h"
#include "transfer/wait_confirmed_view_controller.h"

namespace mw {

namespace {

// A page that only needs the transfer's sign.
template <class Page>
std::shared_ptr<kit::ViewController> bySign(const DebtManagement& record) {
    // The sign is filled in before the page is handed back, so whoever shows the page finds it
    // already set.
    auto page = kit::make<Page>();
    page->sign = record.sign;
    return page;
}

DebtListViewController::Setup transfersSetup() {
    // Codes 1 and 2 stand in two entries: the one that also carries a 1 opens the confirmation
    // notice, the open one after it the live auction.
    return {TransferDebtViewController::kOperation,
            "markupSuccess",
            "end_time",
            false,
            false,
            DebtManagementCell::List::Transfers,
            {
                {{-2, -3, -5}, std::nullopt, bySign<TranferFailureViewController>},
                {{-1}, std::nullopt, bySign<TranferNoPassViewController>},
                {{0}, std::nullopt, bySign<AuditingDebtViewController>},
                {{1, 2}, 1, bySign<WaitConfirmedViewController>},
                {{1, 2},
                 std::nullopt,
                 [](const DebtManagement& record) -> std::shared_ptr<kit::ViewController> {
                     auto page = kit::make<TranferingDebtViewController>();
                     page->sign = record.sign;
                     page->bidName = record.bidName;
                     // The price goes over as text without decimals, so 1234.56 arrives as "1235".
                     page->receivedAmount = kit::format("%.f", record.transferPrice);
                     return page;
                 }},
                {{3}, std::nullopt, bySign<TranferSuccessedViewController>},
                {{4}, std::nullopt, bySign<WaitConfirmedViewController>},
            }};
}

}  // namespace

TransferDebtViewController::TransferDebtViewController() : DebtListViewController(transfersSetup()) {}

TransferDebtViewController::~TransferDebtViewController() = default;

void TransferDebtViewController::viewDidLoad() {
    // The base loads first, so the title and back item set next are the ones that stay.
    DebtListViewController::viewDidLoad();
    initNavigationBar();
}

void TransferDebtViewController::initNavigationBar() {
    setTitle(kTitle);
    // Outside a navigation controller there is no bar to dress, but the title and back item are
    // still set.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<TransferDebtViewController>(), &TransferDebtViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void TransferDebtViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw

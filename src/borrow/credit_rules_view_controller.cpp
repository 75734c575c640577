/*
 * Supplies the two-tab container with its titles, its two pages and its back action. The pair from
 * makeChildren keeps the order of the titles given to the constructor, rating first.
 */
#include "borrow/credit_rules_view_controller.h"

#include "kit/ui/navigation_controller.h"

namespace mw {

CreditRulesViewController::CreditRulesViewController()
    : TwoTabContainerController(Look{kTitle, kRatingTitle, kScoreTitle, "", kit::ControlEvent::TouchDown}) {}

CreditRulesViewController::~CreditRulesViewController() = default;

void CreditRulesViewController::viewDidLoad() {
    TwoTabContainerController::viewDidLoad();
    // Looked up after the base's viewDidLoad, so that the container's own set-up has run first.
    ratingButton = tabButton(kRatingTag);
    scoreButton = tabButton(kScoreTag);
}

std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>>
CreditRulesViewController::makeChildren() {
    creditRatingRuleView = kit::make<CreditRatingRuleViewController>();
    creditScoreRuleView = kit::make<CreditScoreRuleViewController>();
    return {creditRatingRuleView, creditScoreRuleView};
}

void CreditRulesViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw

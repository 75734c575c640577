#pragma once

#include <memory>
#include <utility>

#include "borrow/credit_rating_rule_view_controller.h"
#include "borrow/credit_score_rule_view_controller.h"
#include "kit/ui/button.h"
#include "screen/two_tab_container_controller.h"

namespace mw {

// "信用等级规则": how the platform rates a borrower, in two tabs under one bar,
// the rating levels (shown first) and the point rules. Both pages are made,
// and so send their requests, while the container is built; a touch-down on
// the other tab cross-fades to it and swaps the buttons, `currentVC` following
// once the fade has finished.
//
// Pushed by the credit-point categories: back pops it.
class CreditRulesViewController : public TwoTabContainerController {
  public:
    static constexpr const char* kTitle = "信用等级规则";
    static constexpr const char* kRatingTitle = "信用等级规则";
    static constexpr const char* kScoreTitle = "信用积分规则";
    static constexpr int kRatingTag = kFirstTag;
    static constexpr int kScoreTag = kSecondTag;

    CreditRulesViewController();
    ~CreditRulesViewController() override;

    void viewDidLoad() override;
    void backClick() override;

    std::shared_ptr<CreditRatingRuleViewController> creditRatingRuleView;
    std::shared_ptr<CreditScoreRuleViewController> creditScoreRuleView;
    std::shared_ptr<kit::Button> ratingButton;
    std::shared_ptr<kit::Button> scoreButton;

  protected:
    std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>> makeChildren()
        override;
};

}  // namespace mw

/*
 * Decides where a press on "发布借款" leads and takes the borrower there. step is a pure choice made
 * from the user and the two flags, while publish carries it out on the page's navigation. The two
 * Rules factories hold what differs between the calling pages.
 */
#include "borrow/publish_loan_decision.h"

#include "account/account_info_view_controller.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "kit/ui/navigation_controller.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "signin/activation_view_controller.h"
#include "user/current_user.h"

namespace mw {

PublishLoanDecision::Rules PublishLoanDecision::creditLinePage() {
    // The values fill Rules by position, so a new or moved field in that struct changes their
    // meaning here and in descriptionPage.
    return {1, &AccountInfoViewController::cbsVC, true, true};
}

PublishLoanDecision::Rules PublishLoanDecision::descriptionPage() {
    return {2, &AccountInfoViewController::pdpVC, false, false};
}

PublishLoanDecision::Step PublishLoanDecision::step(bool hasUser, std::int64_t isBaseInfo,
                                                    std::int64_t isEmail) {
    if (!hasUser) return Step::Relogin;
    // The e-mail flag is judged first: with e-mail 0 and profile 0 the activation page comes
    // before the profile. A flag of 2 in the place that decides gives Nothing.
    if (isEmail == 1) {
        if (isBaseInfo == 1) return Step::Form;
        if (isBaseInfo == 0) return Step::Profile;
        return Step::Nothing;
    }
    return isEmail == 0 ? Step::Activation : Step::Nothing;
}

void PublishLoanDecision::publish(const std::shared_ptr<kit::ViewController>& page,
                                  const std::string& productId, const std::string& productName,
                                  std::int64_t isBaseInfo, std::int64_t isEmail) const {
    const auto navigation = page->navigationController();
    switch (step(currentUser() != nullptr, isBaseInfo, isEmail)) {
        case Step::Relogin:
            ReLogin::outTheTimeRelogin(page);
            return;
        case Step::Form: {
            auto form = kit::make<ReleaseBorrowInfoViewController>();
            form->productID = productId;
            // The condition groups as (rule and name match) ? 1 : 0, so a page whose rule is off
            // gets 0 whatever the product is called.
            form->isRepayment = rules_.repaymentFromName && productName == kInstantRepaymentProduct ? 1 : 0;
            if (navigation) navigation->pushViewController(form, rules_.animateFormPush);
            return;
        }
        case Step::Profile: {
            showErrorBanner("请先完善资料!");
            auto profile = kit::make<AccountInfoViewController>();
            profile->typeNum = rules_.profileTypeNum;
            // The rule points at the member of the profile page that takes the opener; it is a
            // weak pointer, so the profile does not keep the page alive.
            if (rules_.profileOpener) (*profile).*rules_.profileOpener = page;
            const std::shared_ptr<kit::ViewController> presenter =
                navigation ? std::shared_ptr<kit::ViewController>(navigation) : page;
            presenter->presentViewController(kit::make<kit::NavigationController>(profile), true);
            return;
        }
        case Step::Activation:
            showErrorBanner("请先激活帐号!");
            if (navigation) navigation->pushViewController(kit::make<ActivationViewController>(), true);
            return;
        case Step::Nothing:
            return;
    }
}

}  // namespace mw

/*
 * Puts the shared question check in front of the phone entry, supplying a title and the page to
 * push on success.
 */
#include "security/verify_safe_question_view_three_controller.h"

#include "kit/ui/navigation_controller.h"
#include "security/set_safe_phone_num_two_view_controller.h"

namespace mw {

namespace {
SafeQuestionCheckViewController::Layout phoneCheckLayout() {
    SafeQuestionCheckViewController::Layout layout;
    // loadsQuestions keeps its default here, unlike in VerifySafeQuestionViewController, whose
    // opener hands the questions over.
    layout.title = "安全问题校验";
    return layout;
}
}  // namespace

VerifySafeQuestionViewThreeController::VerifySafeQuestionViewThreeController()
    : SafeQuestionCheckViewController(phoneCheckLayout()) {}

VerifySafeQuestionViewThreeController::~VerifySafeQuestionViewThreeController() = default;

void VerifySafeQuestionViewThreeController::verifySuccess() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<SetSafePhoneNumTwoViewController>(), true);
}

}  // namespace mw

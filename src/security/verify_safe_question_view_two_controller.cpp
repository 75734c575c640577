/*
 * Puts the shared question check in front of the e-mail entry, with a layout of its own inside a
 * scroll view.
 */
#include "security/verify_safe_question_view_two_controller.h"

#include "kit/ui/navigation_controller.h"
#include "security/set_safe_email_two_view_controller.h"

namespace mw {

namespace {
SafeQuestionCheckViewController::Layout emailCheckLayout() {
    SafeQuestionCheckViewController::Layout layout;
    layout.title = "安全问题校验";
    layout.inScrollView = true;
    // These four positions belong together: the confirm button sits 270 points below the first row
    // and the reset link 60 below the button.
    layout.headingY = 0;
    layout.firstRowY = 60;
    layout.confirmY = 330;
    layout.resetLinkY = 390;
    return layout;
}
}  // namespace

VerifySafeQuestionViewTwoController::VerifySafeQuestionViewTwoController()
    : SafeQuestionCheckViewController(emailCheckLayout()) {}

VerifySafeQuestionViewTwoController::~VerifySafeQuestionViewTwoController() = default;

void VerifySafeQuestionViewTwoController::verifySuccess() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<SetSafeEmailTwoViewController>(), true);
}

}  // namespace mw

/*
 * Has the current safety questions answered before new ones may be set, by giving the shared check
 * page a layout and the page to push on success.
 */
#include "security/verify_safe_question_view_controller.h"

#include "kit/ui/navigation_controller.h"
#include "security/set_safe_question_view_controller.h"

namespace mw {

namespace {
SafeQuestionCheckViewController::Layout verifyLayout() {
    SafeQuestionCheckViewController::Layout layout;
    layout.title = "安全问题校验";
    // The opener assigns safeQuestion before the push, so nothing needs loading here.
    layout.loadsQuestions = false;
    return layout;
}
}  // namespace

VerifySafeQuestionViewController::VerifySafeQuestionViewController()
    : SafeQuestionCheckViewController(verifyLayout()) {}

VerifySafeQuestionViewController::~VerifySafeQuestionViewController() = default;

void VerifySafeQuestionViewController::verifySuccess() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<SetSafeQuestionViewController>(), true);
}

}  // namespace mw

#include "security/verify_safe_question_view_two_controller.h"

namespace mw {

VerifySafeQuestionViewTwoController::~VerifySafeQuestionViewTwoController() = default;

}  // namespace mw

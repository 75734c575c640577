#pragma once

#include "security/safe_question_check_view_controller.h"

namespace mw {

// "安全问题校验" before the safety questions are changed: the opener hands
// over the user's questions; accepted answers open the question setting.
class VerifySafeQuestionViewController : public SafeQuestionCheckViewController {
  public:
    VerifySafeQuestionViewController();
    ~VerifySafeQuestionViewController() override;

    void verifySuccess() override;
};

}  // namespace mw

#pragma once

#include "security/safe_question_check_view_controller.h"

namespace mw {

// "修改交易密码", the second step of recovering the deal password: the
// user answers the safety questions (no reset link here; an empty answer is
// named in a banner); accepted answers open the deal-password setting in its
// first-setting mode.
class FindDealPasswordTwoViewController : public SafeQuestionCheckViewController {
  public:
    FindDealPasswordTwoViewController();
    ~FindDealPasswordTwoViewController() override;

    void verifySuccess() override;

  protected:
    void addHeading(const std::shared_ptr<kit::View>& content) override;
};

}  // namespace mw

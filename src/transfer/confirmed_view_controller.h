#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "transfer/directed_answer_view_controller.h"

namespace mw {

// "详情" of a creditor right directly transferred to the user that waits for
// the user's word: "成 交" confirms taking it over at the offered price
// (operation 51 for the transfer's `sign`), after a question. The button
// takes no touch from the tap until the question is answered "取消", the
// answer cannot go out or its reply (or failure) is in, so one confirmation
// is under way at a time. The link rows get `signId`.
class ConfirmedViewController : public DirectedAnswerViewController {
  public:
    ConfirmedViewController();
    ~ConfirmedViewController() override;

    // The transfer's sign, set by the opener: what the confirmation names.
    std::string sign;

    std::shared_ptr<kit::Button> acceptBtn;

    void acceptBtnClick();

  protected:
    void addAnswerButtons() override;
    void answerSettled() override;
};

}  // namespace mw

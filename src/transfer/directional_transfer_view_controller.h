#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "transfer/directed_answer_view_controller.h"

namespace mw {

// "详情" of a creditor right another user offers to transfer to this one
// directly: "接受受让" buys it at the offered price (operation 59), "拒绝受让"
// turns it down (60), each after a question. `signId` is the transfer's sign:
// the answer goes out for it and the link rows hand it on. Without network
// nothing is said.
class DirectionalTransferViewController : public DirectedAnswerViewController {
  public:
    DirectionalTransferViewController();
    ~DirectionalTransferViewController() override;

    std::shared_ptr<kit::Button> acceptBtn;
    std::shared_ptr<kit::Button> rejectBtn;
    // The last answer tapped (kAccept or kReject), 0 before any.
    int requestType = 0;

    void acceptBtnClick();
    void rejectBtnClick();

  protected:
    void addAnswerButtons() override;
};

}  // namespace mw

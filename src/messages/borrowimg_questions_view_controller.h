#pragma once

#include "messages/message_list_view_controller.h"

namespace mw {

// "借款提问": the questions investors asked about the user's loans (140 by
// page under "list"; 84 deletes the chosen rows at the first tap, with no
// confirmation). A row shows the loan's number and when it was asked,
// relative to now; opening one pushes the question's detail by its id.
class BorrowimgQuestionsViewController : public MessageListViewController {
  public:
    static constexpr const char* kTitle = "借款提问";
    static constexpr const char* kListOperation = "140";
    static constexpr const char* kDeleteOperation = "84";
    static constexpr const char* kReloadNotification = "QuestionBoxMegSuccess";

    BorrowimgQuestionsViewController();
    ~BorrowimgQuestionsViewController() override;

  protected:
    void openRow(int row) override;
};

}  // namespace mw

#pragma once

#include "messages/message_list_view_controller.h"

namespace mw {

// "收件箱": the letters other users sent (83 by page; 85/86 mark read or
// unread, 84 deletes after a confirmation). Opening a letter marks it read
// (85) and pushes its detail at the letter's position in the box.
class InBoxViewController : public MessageListViewController {
  public:
    static constexpr const char* kTitle = "收件箱";
    static constexpr const char* kListOperation = "83";
    static constexpr const char* kDeleteOperation = "84";
    static constexpr const char* kReloadNotification = "InBoxMegSuccess";

    InBoxViewController();
    ~InBoxViewController() override;

  protected:
    void openRow(int row) override;
};

}  // namespace mw

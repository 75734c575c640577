#pragma once

#include "messages/message_list_view_controller.h"

namespace mw {

// "系统消息": the messages the platform sent to the user (operation 81 by
// page; 85/86 mark read/unread, 82 deletes). Opened from the side menu as the
// container's content: back opens the menu over the tabs again; pushed by the
// mail hub, back pops it. A tap opens
// the message in the system-message detail, which steps through the box by
// position and posts "SystemMegSuccess" after each accepted reply.
class SystemMessageViewController : public MessageListViewController {
  public:
    static constexpr const char* kTitle = "系统消息";
    static constexpr const char* kListOperation = "81";
    static constexpr const char* kDeleteOperation = "82";
    static constexpr const char* kMarkReadOperation = "85";
    static constexpr const char* kMarkUnreadOperation = "86";
    static constexpr const char* kReloadNotification = "SystemMegSuccess";

    SystemMessageViewController();
    ~SystemMessageViewController() override;

  protected:
    // Pushes the detail at the message's position in the box, from 1.
    void openRow(int row) override;
};

}  // namespace mw

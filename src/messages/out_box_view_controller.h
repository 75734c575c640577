#pragma once

#include "messages/message_list_view_controller.h"

namespace mw {

// "发件箱": the letters the user sent (134 by page, 148 deletes after a
// confirmation; an accepted delete always reads "删除成功！"). Opening a letter
// sends 85 for it and pushes its detail at its position in the box.
class OutBoxViewController : public MessageListViewController {
  public:
    static constexpr const char* kTitle = "发件箱";
    static constexpr const char* kListOperation = "134";
    static constexpr const char* kDeleteOperation = "148";
    static constexpr const char* kReloadNotification = "OutMegSuccess";

    OutBoxViewController();
    ~OutBoxViewController() override;

  protected:
    void openRow(int row) override;
};

}  // namespace mw

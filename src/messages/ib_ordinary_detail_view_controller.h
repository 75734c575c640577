#pragma once

#include <string>

#include "messages/sm_detail_view_controller.h"

namespace mw {

// One letter of the inbox (137 by position, 84 deletes it); its reply writes
// to the sender. Posts "InBoxMegSuccess" after every accepted answer.
class IBOrdinaryDetailViewController : public SMDetailViewController {
  public:
    IBOrdinaryDetailViewController() : SMDetailViewController(MessageDetailKind::inbox()) {}
    ~IBOrdinaryDetailViewController() override;

    // The sender's user name, from the last successful load.
    std::string senderName() const { return otherName.value_or(""); }
};

}  // namespace mw

#pragma once

#include <string>

#include "messages/sm_detail_view_controller.h"

namespace mw {

// One letter of the outbox (135 by position, 148 deletes it by its id alone);
// its reply writes to the receiver. Posts "OutMegSuccess" after every
// accepted answer.
class OutBoxDetailViewController : public SMDetailViewController {
  public:
    OutBoxDetailViewController() : SMDetailViewController(MessageDetailKind::outbox()) {}
    ~OutBoxDetailViewController() override;

    // The receiver's user name, from the last successful load.
    std::string receiverName() const { return otherName.value_or(""); }
};

}  // namespace mw

#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// Writes an in-site letter to one user. For now the receiver an opener sets;
// the form and its sending come with the in-site message work.
class SendMessageViewController : public BaseVC {
  public:
    ~SendMessageViewController() override;

    // The receiver's user name (the form shows its first character).
    std::string borrowName;
    // The receiver's user id, kept by the screen.
    std::string borrowerid;
};

}  // namespace mw

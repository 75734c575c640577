#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// A letter to one user. So far only what its openers set; the form and its
// sending come with the in-site message work.
class SendMessageViewController : public BaseVC {
  public:
    ~SendMessageViewController() override;

    // The receiver's user name, and the receiver's user id.
    std::string borrowName;
    std::string borrowerid;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The account's safe phone as the safe-phone reading answers it.
class SafePhone {
  public:
    // A successful reply's "phoneNum" as it comes and "status" read as an
    // integer (non-zero: bound); missing or mistyped members read as empty.
    static SafePhone fromReply(const kit::Value& reply);

    std::string phone;
    bool status = false;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The account's safe e-mail address and whether it is activated.
class SafeEmail {
  public:
    // A successful status reply: "emailaddress" as it comes and "status" read
    // as an integer (non-zero: activated); missing or mistyped members read
    // as no address, not activated.
    static SafeEmail fromReply(const kit::Value& reply);

    std::string emailAddress;
    bool status = false;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// Points granted for a bill repaid on time.
class NormalIntegralDetail {
  public:
    // One element of the reply's "page"; a missing, null or mistyped member
    // reads as empty text or 0.
    static NormalIntegralDetail fromRow(const kit::Value& row);

    std::string title;
    std::string bidNo;
    // The bill's period, as the server words it.
    std::string period;
    int score = 0;
    std::string auditTime;
};

}  // namespace mw

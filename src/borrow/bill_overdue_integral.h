#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// Points deducted for a bill repaid late.
class BillOverdueIntegral {
  public:
    // One element of the reply's "page"; a missing, null or mistyped member
    // reads as empty text or 0.
    static BillOverdueIntegral fromRow(const kit::Value& row);

    std::string title;
    std::string bidNo;
    // Deducted points, shown with a minus sign.
    int score = 0;
    std::string auditTime;
    std::string period;
};

}  // namespace mw

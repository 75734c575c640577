#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// Points granted for an audited material (the audit-point list).
class IntegralDetail {
  public:
    // One element of the reply's "page"; a missing, null or mistyped member
    // reads as empty text or 0.
    static IntegralDetail fromRow(const kit::Value& row);

    std::string auditItemName;
    // Whole points: the leading digits of the text or number, fraction dropped.
    std::int64_t score = 0;
    // "yyyy-MM-dd" (see pointDateText).
    std::string auditTime;
    std::string suggestion;
};

}  // namespace mw

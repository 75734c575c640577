#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// Points granted for a successful tender on another member's bid.
class SuccessfulTenderIntegral {
  public:
    // One element of the reply's "page"; a missing, null or mistyped member
    // reads as empty text or 0.
    static SuccessfulTenderIntegral fromRow(const kit::Value& row);

    std::string title;
    std::string bidNo;
    int score = 0;
    std::string investTime;
    // The borrower's name the side note shows.
    std::string name;
};

}  // namespace mw

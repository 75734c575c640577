#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// Points granted for a loan that was fully funded.
class SuccessfulBorrowingIntegral {
  public:
    // One element of the reply's "page"; a missing, null or mistyped member
    // reads as empty text or 0.
    static SuccessfulBorrowingIntegral fromRow(const kit::Value& row);

    std::string title;
    std::string bidNo;
    // As sent: a text unchanged (a signed "+5" keeps its sign), a number as
    // its decimal text.
    std::string score;
    std::string auditTime;
};

}  // namespace mw

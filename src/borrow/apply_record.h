#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's over-limit credit applications as the records list
// delivers it.
class ApplyRecord {
  public:
    // One element of the reply's "list"; a missing, null or mistyped member
    // reads as empty text or 0.
    static ApplyRecord fromListItem(const kit::Value& item);

    // Read at 64 bits: the server's ids have outgrown 32.
    std::int64_t rowId = 0;
    // Yuan, read in double precision so the cents survive.
    double amount = 0;
    // "yyyy-MM-dd" in the device's zone; empty when the server sent no date.
    std::string time;
    std::int64_t status = 0;
    std::string reason;
    // The audit's milliseconds as the server sent them; unset while the
    // application has not been audited.
    std::optional<std::string> auditTime;
};

}  // namespace mw

#pragma once

#include <cstdint>

#include "kit/foundation/json.h"

namespace mw {

// A bid's period as the borrower's bid lists keep it: a period in years
// ("period_unit" -1) is kept in months; months (0) and days (1) stay as sent.
struct BidPeriod {
    static BidPeriod fromRow(const kit::Value& row);

    std::int64_t period = 0;
    std::int64_t periodUnit = 0;
};

}  // namespace mw

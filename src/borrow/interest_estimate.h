#pragma once

#include <cstdint>
#include <optional>

namespace mw {

// The interest a borrower pays on a loan being published, as the publishing
// form estimates it: `periods` of `units` (-1 years, 0 months, 1 days) at the
// annual rate `apr` (percent) on `amount` yuan, repaid by `repaymentType`:
//   1     equal monthly instalments at a twelfth of the rate, counting a year
//         as 12 instalments and any number of days as one;
//   2, 3  simple interest (a day at 1/360 of the rate).
// Nothing (the form keeps what it shows) for another type, and for type 1
// at a zero rate or with no instalment at all (an unknown unit or 0 periods),
// where the instalment formula has no value.
std::optional<double> interestEstimate(double periods, std::int64_t units, double apr, double amount,
                                       std::int64_t repaymentType);

}  // namespace mw

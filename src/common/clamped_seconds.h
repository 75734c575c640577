#pragma once

#include <cstdint>

namespace mw {

// A count of seconds as the 32-bit number the lists keep, cut toward zero and
// held within its range: a reply's far-off date lies further than 68 years
// away, and converting past the range is undefined. Not a number counts as 0.
std::int32_t clampedSeconds(double seconds);

}  // namespace mw

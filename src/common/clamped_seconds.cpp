/*
 * Converts seconds to a 32-bit number.
 */
#include "common/clamped_seconds.h"

#include <cmath>
#include <limits>

namespace mw {

std::int32_t clampedSeconds(double seconds) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Tested first, because a NaN fails both comparisons below and would reach the cast.
    if (std::isnan(seconds)) return 0;
    if (seconds >= static_cast<double>(Limits::max())) return Limits::max();
    if (seconds <= static_cast<double>(Limits::min())) return Limits::min();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace mw

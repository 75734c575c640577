/*
 * Checks the conversion of seconds from a double to a 32-bit integer, where fractions are dropped
 * and values out of range stop at the nearer end.
 */
#include "common/clamped_seconds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace mw {
namespace clamped_seconds_test {
namespace {

using Limits = std::numeric_limits<std::int32_t>;

TEST(ClampedSecondsTest, CutsTowardZeroAndHoldsFarCountsAtTheEnds) {
    struct Case {
        double seconds;
        std::int32_t counted;
    };
    // Casting NaN or a double beyond the 32-bit range is undefined in C++, so such values need
    // handling before the cast. Cutting differs from flooring below zero: -59.9 gives -59, not
    // -60.
    const Case cases[] = {
        {0, 0},
        {59.9, 59},
        {-59.9, -59},
        {2147483647.0, Limits::max()},
        {2147483647.9, Limits::max()},
        {-2147483648.0, Limits::min()},
        {-2147483648.9, Limits::min()},
        // 2^53 milliseconds, the furthest date a reply may name.
        {9007199254740.992, Limits::max()},
        {-9007199254740.992, Limits::min()},
        {1e305, Limits::max()},
        {std::numeric_limits<double>::infinity(), Limits::max()},
        {-std::numeric_limits<double>::infinity(), Limits::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(clampedSeconds(c.seconds), c.counted) << c.seconds;
}

}  // namespace
}  // namespace clamped_seconds_test
}  // namespace mw

/*
 * Checks that millisecond timestamps given as text are formatted in the device's time zone, which
 * each part of the test overrides.
 */
#include "common/string_date.h"

#include <gtest/gtest.h>

#include "kit/foundation/date_format.h"

namespace mw {
namespace string_date_test {
namespace {

TEST(StringDateTest, ServerMillisecondsInTheDeviceZone) {
    {
        const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
        EXPECT_EQ(StringDate::converDate("0", "yyyy-MM-dd HH:mm:ss"), "1970-01-01 08:00:00");
        // 1700000000 seconds is 22:13:20 on 14 November in UTC; eight hours more gives 06:13:20 on
        // the 15th, and the remaining 999 ms fill SSS.
        EXPECT_EQ(StringDate::converDate("1700000000999", "yyyy-MM-dd HH:mm:ss.SSS"),
                  "2023-11-15 06:13:20.999");
        EXPECT_EQ(StringDate::converDate("1700000000000", "yyyy-MM-dd"), "2023-11-15");
        EXPECT_EQ(StringDate::converDate("", "yyyy-MM-dd"), "1970-01-01");
    }
    // The block above has ended its override before this one begins.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::fixed(0));
    EXPECT_EQ(StringDate::converDate("0", "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
    EXPECT_EQ(StringDate::converDate("1700000000000", "yyyy-MM-dd"), "2023-11-14");
}

}  // namespace
}  // namespace string_date_test
}  // namespace mw

/*
 * Pins down how an instant, held as seconds since 1970 GMT in a double, becomes text by a pattern
 * and a zone, and how such text is read back. The same moment, kMoment, runs through formatting,
 * zone offsets and parsing, so the three have to agree on it. Input that cannot be handled comes
 * back as an empty string from formatting and as nullopt from parsing.
 */
#include "kit/foundation/date_format.h"

#include <gtest/gtest.h>

namespace kit {
namespace date_format_test {
namespace {

constexpr double kMoment = 1700000000;  // 2023-11-14 22:13:20 GMT
constexpr const char* kPattern = "yyyy-MM-dd HH:mm:ss";

TEST(DateFormatTest, FormatsInTheGivenZone) {
    struct Case {
        double seconds;
        TimeZone zone;
        const char* pattern;
        const char* expected;
    };
    // Eight hours after 22:13:20 is 06:13:20 the next day, so the GMT+8 rows must carry into the
    // date too. The zone five and a half hours behind carries second 0 back over the year's start,
    // to 18:30 on 31 December 1969.
    const Case cases[] = {
        {0, TimeZone::gmt8(), kPattern, "1970-01-01 08:00:00"},
        {0, TimeZone::fixed(0), kPattern, "1970-01-01 00:00:00"},
        {0, TimeZone::fixed(-5 * 3600 - 1800), kPattern, "1969-12-31 18:30:00"},
        {kMoment, TimeZone::gmt8(), kPattern, "2023-11-15 06:13:20"},
        {kMoment, TimeZone::gmt8(), "yyyyMMddHHmmss", "20231115061320"},
        {kMoment, TimeZone::gmt8(), "yyyy年MM月dd日", "2023年11月15日"},
        {kMoment + 0.999, TimeZone::gmt8(), "HH:mm:ss.SSS", "06:13:20.999"},
        {kMoment, TimeZone::named("America/New_York"), kPattern, "2023-11-14 17:13:20"},
        {1690000000, TimeZone::named("America/New_York"), "HH:mm", "00:26"},  // summer time, GMT-4
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDate(c.seconds, c.pattern, c.zone), c.expected) << c.zone.identifier();
    }
    EXPECT_EQ(formatDate(std::numeric_limits<double>::quiet_NaN(), kPattern, TimeZone::gmt8()), "");
}

TEST(DateFormatTest, DeviceZoneIsSettableAndRestored) {
    // Taken before the override, because device() answers with Tokyo while that is in force.
    const TimeZone host = TimeZone::device();
    {
        ScopedDeviceTimeZone tokyo(TimeZone::named("Asia/Tokyo"));
        EXPECT_EQ(TimeZone::device().identifier(), "Asia/Tokyo");
        EXPECT_EQ(formatDate(0, kPattern, TimeZone::device()), "1970-01-01 09:00:00");
        EXPECT_EQ(TimeZone::device().secondsFromGMT(0), 9 * 3600);
    }
    // Has to stand after the inner block: tokyo's destructor, which runs at its closing brace,
    // puts the old zone back.
    EXPECT_EQ(TimeZone::device(), host);
}

TEST(DateFormatTest, ZoneOffsets) {
    EXPECT_EQ(TimeZone::gmt8().secondsFromGMT(kMoment), 8 * 3600);
    EXPECT_EQ(TimeZone::fixed(-3600).secondsFromGMT(kMoment), -3600);
    EXPECT_EQ(TimeZone::named("America/New_York").secondsFromGMT(kMoment), -5 * 3600);
    EXPECT_EQ(TimeZone::named("America/New_York").secondsFromGMT(1690000000), -4 * 3600);
    // An unknown name is no error; it yields the zone with offset zero.
    EXPECT_EQ(TimeZone::named("No/Such_Zone"), TimeZone::fixed(0));
}

TEST(DateFormatTest, ParsesWholePossibleDates) {
    const TimeZone zone = TimeZone::gmt8();
    EXPECT_EQ(parseDate("2023-11-15 06:13:20", kPattern, zone), kMoment);
    EXPECT_EQ(parseDate("1970-01-01 08:00:00", kPattern, zone), 0.0);
    EXPECT_EQ(parseDate("1970-01-01", "yyyy-MM-dd", TimeZone::fixed(0)), 0.0);
    EXPECT_EQ(parseDate("1990-2-3 12:01:01", kPattern, zone),
              parseDate("1990-02-03 12:01:01", kPattern, zone));  // single digits read too
    EXPECT_TRUE(parseDate("2000-2-29 12:01:01", kPattern, zone).has_value());
    // Days and months are checked against the calendar, not rolled over: 1999 has no 29 February,
    // while 2000 has one. Text left over after the pattern, or too short for it, is refused as
    // well.
    for (const char* impossible :
         {"1999-2-29 12:01:01", "1990-2-30 12:01:01", "1990-13-1 12:01:01", "1990-0-10 12:01:01",
          "1990-1-1 25:01:01", "2023-11-15 06:13:20x", "", "2023-11-15"}) {
        EXPECT_EQ(parseDate(impossible, kPattern, zone), std::nullopt) << impossible;
    }
}

TEST(DateFormatTest, ParseReadsInTheZone) {
    const auto gmt = parseDate("2023-11-14 22:13:20", kPattern, TimeZone::fixed(0));
    const auto shanghai = parseDate("2023-11-15 06:13:20", kPattern, TimeZone::named("Asia/Shanghai"));
    EXPECT_EQ(gmt, kMoment);
    EXPECT_EQ(shanghai, kMoment);
}

}  // namespace
}  // namespace date_format_test
}  // namespace kit

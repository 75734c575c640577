#include "screen/end_time_countdown.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"

namespace mw {
namespace end_time_countdown_test {
namespace {

using Options = EndTimeCountdown::Options;

// The manual clock starts at 2023-11-15 06:13:20 in GMT+0800.
constexpr const char* kClockText = "2023-11-15 06:13:20";

class EndTimeCountdownTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<EndTimeCountdown> start(const std::string& end, const std::optional<std::string>& present,
                                            Options options = {}) {
        return EndTimeCountdown::start(end, present, label, owner, std::move(options));
    }
    static Options grace(double seconds) {
        Options options;
        options.offsetSeconds = seconds;
        return options;
    }

    std::shared_ptr<kit::Label> label = kit::make<kit::Label>();
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(EndTimeCountdownTest, FirstTextFromEndPresentAndOffset) {
    struct Case {
        const char* end;
        std::optional<std::string> present;
        double offset;
        const char* text;
        bool running;
    };
    const Case cases[] = {
        {"2024-07-01 15:30:00", "2024-07-01 15:00:00", 30, "0天0小时30分30秒", true},
        {"2024-07-01 15:00:00", "2024-07-01 15:00:10", 30, "0天0小时0分20秒", true},
        {"2024-07-01 15:00:00", "2024-07-01 15:00:29", 30, "0天0小时0分1秒", true},
        {"2024-07-01 15:00:00", "2024-07-01 15:00:30", 30, "已过期", false},
        {"2024-07-01 15:00:00", "2024-07-01 15:00:40", 30, "已过期", false},
        {"2024-07-03 17:03:04", "2024-07-02 15:00:00", 0, "1天2小时3分4秒", true},
        {"2024-07-01 15:00:00", "2024-07-01 15:00:00", 0, "已过期", false},
        // Across midnight and a month end.
        {"2024-08-01 00:00:01", "2024-07-31 23:59:59", 0, "0天0小时0分2秒", true},
        // An end that does not read leaves nothing to count.
        {"2024-07-01", "2024-07-01 15:00:00", 30, "已过期", false},
        {"", std::nullopt, 30, "已过期", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.end) + " / " + c.present.value_or("(none)"));
        const auto countdown = start(c.end, c.present, grace(c.offset));
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(countdown->text(), c.text);
        EXPECT_EQ(countdown->isRunning(), c.running);
        countdown->stop();
    }
}

TEST_F(EndTimeCountdownTest, ReadsServerTimesInGmt8WhateverTheDeviceZone) {
    for (const auto& zone :
         {kit::TimeZone::gmt8(), kit::TimeZone::fixed(0), kit::TimeZone::named("America/New_York")}) {
        SCOPED_TRACE(zone.identifier());
        kit::ScopedDeviceTimeZone device(zone);
        // Without a present text the client's clock stands in.
        const auto countdown = start("2023-11-15 07:13:20", std::nullopt);
        EXPECT_EQ(label->text(), "0天1小时0分0秒");
        countdown->stop();
    }
}

TEST_F(EndTimeCountdownTest, ThePresentFallsBackToTheClockCutOrNot) {
    clock().set(1'700'000'000.6);
    Options whole;
    Options exact;
    exact.wholeSecondNow = false;
    // 60 s after the clock's whole second: 60 left when cut, 59.4 (shown 59) when not.
    EXPECT_EQ(start("2023-11-15 06:14:20", std::nullopt, whole)->time(), 60);
    EXPECT_EQ(label->text(), "0天0小时1分0秒");
    const auto exactCountdown = start("2023-11-15 06:14:20", std::nullopt, exact);
    EXPECT_NEAR(exactCountdown->time(), 59.4, 1e-6);
    EXPECT_EQ(label->text(), "0天0小时0分59秒");
    // A present text that does not read counts from the clock too.
    EXPECT_EQ(start("2023-11-15 06:14:20", std::string("now"), whole)->time(), 60);
    EXPECT_EQ(start("2023-11-15 06:14:20", std::string(kClockText), whole)->time(), 60);
}

TEST_F(EndTimeCountdownTest, TicksEverySecondDownToExpiredAndStops) {
    const auto countdown = start("2024-07-01 15:00:00", std::string("2024-07-01 15:00:10"), grace(30));
    EXPECT_EQ(label->text(), "0天0小时0分20秒");
    advance(0.5);
    EXPECT_EQ(label->text(), "0天0小时0分20秒");
    advance(0.5);
    EXPECT_EQ(label->text(), "0天0小时0分19秒");
    advance(18);
    EXPECT_EQ(label->text(), "0天0小时0分1秒");
    EXPECT_TRUE(countdown->isRunning());
    advance(1);
    EXPECT_EQ(label->text(), "已过期");
    EXPECT_FALSE(countdown->isRunning());
    // Nothing ticks any more.
    label->setText("left alone");
    advance(5);
    EXPECT_EQ(label->text(), "left alone");
    EXPECT_EQ(countdown->time(), 0);
}

// Each tick reads the clock. Time that passes with no tick (the loop held
// up, the application in the background) counts at the next one; a tick that
// comes a little late does not skip a second.
TEST_F(EndTimeCountdownTest, EachTickReadsTheClock) {
    struct Case {
        const char* name;
        double gap;  // the clock moves this far with no tick, then the due tick runs
        const char* shown;
        const char* next;  // a tick later
    };
    // 60 s are left at the start.
    const Case cases[] = {
        {"a late tick", 1.02, "0天0小时0分59秒", "0天0小时0分58秒"},
        {"ten seconds away", 10, "0天0小时0分50秒", "0天0小时0分49秒"},
        {"to the last second", 59, "0天0小时0分1秒", "已过期"},
        {"to the end", 60, "已过期", "已过期"},
        {"long past the end", 86400, "已过期", "已过期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto countdown = start("2024-07-01 15:01:00", std::string("2024-07-01 15:00:00"));
        // An end action runs when the end is found the same way.
        int ends = 0;
        Options options;
        options.onExpired = [&ends] { ++ends; };
        const auto withAction = EndTimeCountdown::start(
            "2024-07-01 15:01:00", std::string("2024-07-01 15:00:00"), nullptr, owner, options);
        clock().advance(c.gap);
        drain();
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(ends, std::string(c.shown) == EndTimeCountdown::kExpired ? 1 : 0);
        advance(1);
        EXPECT_EQ(label->text(), c.next);
        EXPECT_EQ(ends, std::string(c.next) == EndTimeCountdown::kExpired ? 1 : 0);
        EXPECT_EQ(countdown->isRunning(), std::string(c.next) != EndTimeCountdown::kExpired);
        countdown->stop();
        withAction->stop();
    }
}

TEST_F(EndTimeCountdownTest, TheLoopKeepsItUntilItsOwnerIsGone) {
    std::weak_ptr<EndTimeCountdown> weak = start("2024-07-01 16:00:00", std::string("2024-07-01 15:00:00"));
    ASSERT_FALSE(weak.expired());
    advance(2);
    EXPECT_EQ(label->text(), "0天0小时59分58秒");

    owner.reset();
    advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(label->text(), "0天0小时59分58秒");

    // Ended, it lets go too.
    owner = std::make_shared<int>(0);
    weak = start("2024-07-01 15:00:02", std::string("2024-07-01 15:00:00"));
    advance(2);
    EXPECT_EQ(label->text(), "已过期");
    drain();
    EXPECT_TRUE(weak.expired());
}

TEST_F(EndTimeCountdownTest, HoldsItsLabelWeaklyAndShowsTheCurrentTextInANewOne) {
    const auto countdown = start("2024-07-01 15:01:00", std::string("2024-07-01 15:00:00"));
    std::weak_ptr<kit::Label> old = label;
    label.reset();
    EXPECT_TRUE(old.expired());
    advance(3);
    EXPECT_TRUE(countdown->isRunning());
    EXPECT_EQ(countdown->text(), "0天0小时0分57秒");

    auto replacement = kit::make<kit::Label>();
    countdown->setLabel(replacement);
    EXPECT_EQ(replacement->text(), "0天0小时0分57秒");
    advance(1);
    EXPECT_EQ(replacement->text(), "0天0小时0分56秒");
}

TEST_F(EndTimeCountdownTest, AnEndActionTakesThePlaceOfExpired) {
    int ends = 0;
    Options options;
    options.onExpired = [&ends] { ++ends; };
    const auto countdown = start("2024-07-01 15:00:02", std::string("2024-07-01 15:00:00"), options);
    advance(1);
    EXPECT_EQ(label->text(), "0天0小时0分1秒");
    advance(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(label->text(), "0天0小时0分1秒");
    EXPECT_FALSE(countdown->isRunning());

    // Over at the start: the action runs at once and no timer starts.
    start("2024-07-01 15:00:00", std::string("2024-07-01 15:00:00"), options);
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace end_time_countdown_test
}  // namespace mw

/*
 * Checks the page with three push switches, whose choices are read with OPT 156 and written with
 * OPT 155. A write carries all three choices, so the page must know the server's values before it
 * lets a switch move. One write is out at a time: flips made meanwhile wait, and the outcome of
 * that write decides whether they are sent directly or after a new read. The tests script this by
 * tapping switches between a request and its reply, then comparing the switch positions and the
 * number of requests.
 */
#include "security/setting_view_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/table_view_cell.h"
#include "kit/widgets/banner.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace setting_view_controller_test {
namespace {

class PushSettingsTest : public testing::SecurityScreenTest {
  protected:
    // The section is also the index into the page's switches, 0 to 2: invest, bill, activity.
    // There is no range check, so callers keep to those three.
    std::shared_ptr<kit::Switch> toggle(int section) const {
        return screen->switches[static_cast<std::size_t>(section)];
    }
    std::vector<bool> states() const { return {toggle(0)->isOn(), toggle(1)->isOn(), toggle(2)->isOn()}; }

    std::shared_ptr<SettingViewController> screen = kit::make<SettingViewController>();
};

TEST_F(PushSettingsTest, ShowsThreeTitledSwitchesAndReadsTheChoices) {
    push(screen);
    EXPECT_EQ(screen->title(), "设置");
    // Comparing the whole list also proves that opening the page sends exactly one request.
    EXPECT_EQ(sent(), (std::vector<Params>{{{"OPT", "156"}, {"body", ""}, {"userId", "10086"}}}));
    const char* titles[] = {"理财满标提醒", "账单提醒", "活动"};
    for (int section = 0; section < 3; ++section) {
        auto cell = screen->settingTableView->cellForRowAtIndexPath(kit::IndexPath{section, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), titles[section]);
        EXPECT_EQ(toggle(section)->tag, 101 + section);
        // The read is still unanswered, so the switches have to start in the off position.
        EXPECT_FALSE(toggle(section)->isOn());
    }
}

TEST_F(PushSettingsTest, TheReadSetsTheSwitchesAndTheTextsSent) {
    push(screen);
    // The choices come as bare numbers here and as strings in other tests; both forms must be
    // read. The 2 is neither on nor off and shows as off.
    answerLast("156", R"({"error": "-1", "investPush": 1, "billPush": 0, "activityPush": 2})");
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    // The text behind a switch is kept as received. An untouched choice therefore goes back to the
    // server as "2" in the write below, not flattened to "0".
    EXPECT_EQ(screen->selectStr3, "2");
    // Turning the first off sends all three as they stand.
    ASSERT_TRUE(driver.tap(toggle(0)));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "155"},
                                     {"body", ""},
                                     {"userId", "10086"},
                                     {"investPush", "0"},
                                     {"billPush", "0"},
                                     {"activityPush", "2"}}));
    answerLast("155", R"({"error": "-1", "msg": "设置成功"})");
    EXPECT_EQ(bannerText(), "设置成功");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
}

TEST_F(PushSettingsTest, NoChangeIsTakenBeforeTheChoicesWereRead) {
    push(screen);
    // The driver refuses the tap, so the switch does not move at all. A write from here would send
    // defaults over choices that the page has not seen.
    EXPECT_FALSE(driver.tap(toggle(1)));
    EXPECT_EQ(sent().size(), 1u);
    answerLast("156", R"({"error": "-5", "msg": "读取失败"})");
    EXPECT_EQ(bannerText(), "读取失败");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    // A failed read leaves the switches locked as well, because the server's choices are still
    // unknown.
    EXPECT_FALSE(driver.tap(toggle(1)));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(PushSettingsTest, ARefusedWriteKeepsTheNewPosition) {
    push(screen);
    answerLast("156", R"({"error": "-1", "investPush": "1", "billPush": "1", "activityPush": "0"})");
    ASSERT_TRUE(driver.tap(toggle(1)));
    // The bill choice was "1", so the flip must send "0".
    EXPECT_EQ(sent().back().at("billPush"), "0");
    answerLast("155", R"({"error": "-3", "msg": "保存失败"})");
    EXPECT_EQ(bannerText(), "保存失败");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    // A refusal does not turn the switch back: bill stays off, and the text held for it stays "0"
    // to match.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(screen->selectStr2, "0");
    // A later write is still read as a write.
    ASSERT_TRUE(driver.tap(toggle(2)));
    answerLast("155", R"({"error": "-1", "msg": "设置成功"})");
    EXPECT_EQ(bannerText(), "设置成功");
}

// While a write is out a flip stays where the finger put it and waits: once
// the write has ended, accepted or refused, the latest choices go out in one
// write; flips that come back to what was written send nothing more.
TEST_F(PushSettingsTest, FlipsWhileAWriteIsOutGoOutTogetherOnceItHasEnded) {
    // One pass of the loop below: the first write is always switch 0 going off, and the flips are
    // made before its reply.
    struct Case {
        const char* name;
        const char* reply;       // to the first write
        std::vector<int> flips;  // while it is out
        std::vector<bool> states;
        // Whether the end of the first write must trigger a second one, which depends on the
        // switches now differing from what was written.
        bool sendsAgain;
    };
    // The first tap takes the switches from all on to off, on, on, and that is written. Flipping 2
    // and 1 leaves all three off, which still has to be sent. Flipping 2 twice returns to off, on,
    // on, so nothing is left to send.
    const Case cases[] = {
        {"two flips, accepted", R"({"error": "-1", "msg": "设置成功"})", {2, 1}, {false, false, false}, true},
        {"two flips, refused", R"({"error": "-3", "msg": "保存失败"})", {2, 1}, {false, false, false}, true},
        {"a flip and back", R"({"error": "-1", "msg": "设置成功"})", {2, 2}, {false, true, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen = kit::make<SettingViewController>();
        push(screen);
        answerLast("156", R"({"error": "-1", "investPush": "1", "billPush": "1", "activityPush": "1"})");
        ASSERT_TRUE(driver.tap(toggle(0)));
        // Counted after the first write has gone out, so any growth from here on comes from the
        // waiting flips.
        const std::size_t writes = sent().size();
        for (const int section : c.flips) ASSERT_TRUE(driver.tap(toggle(section))) << driver.lastRefusal();
        EXPECT_EQ(states(), c.states);
        // The waiting flips have moved the switches but must not have sent anything yet.
        EXPECT_EQ(sent().size(), writes);
        answerLast("155", c.reply);
        EXPECT_EQ(states(), c.states);
        if (!c.sendsAgain) {
            EXPECT_EQ(sent().size(), writes);
        } else {
            // Two flips must make one write, not two.
            ASSERT_EQ(sent().size(), writes + 1);
            EXPECT_EQ(sent().back(), (Params{{"OPT", "155"},
                                             {"body", ""},
                                             {"userId", "10086"},
                                             {"investPush", c.states[0] ? "1" : "0"},
                                             {"billPush", c.states[1] ? "1" : "0"},
                                             {"activityPush", c.states[2] ? "1" : "0"}}));
            answerLast("155", R"({"error": "-1", "msg": "设置成功"})");
            EXPECT_EQ(bannerText(), "设置成功");
            // With nothing waiting, the reply to the second write must not start a third.
            EXPECT_EQ(sent().size(), writes + 1);
        }
        // The next flip goes out at once again.
        ASSERT_TRUE(driver.tap(toggle(0)));
        // Switch 0 was turned off by the first tap in all three cases, so this tap turns it on
        // again.
        EXPECT_EQ(sent().back().at("investPush"), "1");
        answerLast("155", R"({"error": "-1", "msg": "设置成功"})");
        navigation->popToRootViewController(false);
        drain();
    }
}

// A write whose reply was lost may or may not have been saved: the person is
// told, and the choices are read again. Without a flip meanwhile the switches then
// show what the server holds, and the next write sends that with its flip; a
// flip made meanwhile stays, and once the choices are read the switches as
// the user left them go out.
TEST_F(PushSettingsTest, ALostWriteReadsTheChoicesAgainBeforeTheNextOne) {
    // Neither error tells whether the server had already saved the write, and both must be handled
    // alike.
    for (const auto& error : {kit::Error::timedOut(), kit::Error::net(kit::Error::NetworkConnectionLost,
                                                                      "The network connection was lost.")}) {
        screen = kit::make<SettingViewController>();
        push(screen);
        answerLast("156", R"({"error": "-1", "investPush": "1", "billPush": "1", "activityPush": "1"})");
        ASSERT_TRUE(driver.tap(toggle(1)));
        const std::size_t sentBefore = sent().size();
        // The write is found by its OPT, because its position among the requests grows with each
        // pass of the loop.
        transport->fail(static_cast<std::size_t>(lastOf("155")), error);
        drain();
        EXPECT_EQ(bannerText(), "网络异常，保存推送设置未完成，请重试");
        // Exactly one request follows the loss, and it is a read: the write is not simply
        // repeated.
        ASSERT_EQ(sent().size(), sentBefore + 1);
        EXPECT_EQ(sent().back().at("OPT"), "156");

        // The server had not saved the flip.
        answerLast("156", R"({"error": "-1", "investPush": "1", "billPush": "1", "activityPush": "1"})");
        // No flip was made while reading, so the server's answer wins and the bill switch goes
        // back on.
        EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
        ASSERT_TRUE(driver.tap(toggle(2)));
        // The bill choice goes out as "1", as just read, and not as the "0" of the lost write.
        EXPECT_EQ(sent().back(), (Params{{"OPT", "155"},
                                         {"body", ""},
                                         {"userId", "10086"},
                                         {"investPush", "1"},
                                         {"billPush", "1"},
                                         {"activityPush", "0"}}));

        // Lost again, with a flip while the choices are read.
        transport->fail(static_cast<std::size_t>(lastOf("155")), error);
        drain();
        ASSERT_EQ(sent().back().at("OPT"), "156");
        const std::size_t reading = sent().size();
        // Unlike the first read on opening, this one leaves the switches usable, because the page
        // already has choices to start from.
        EXPECT_TRUE(driver.tap(toggle(0))) << driver.lastRefusal();
        // Switch 0 is off from this tap, switch 2 from the write that was lost.
        EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(sent().size(), reading);
        answerLast("156", R"({"error": "-1", "investPush": "1", "billPush": "1", "activityPush": "1"})");
        // The reply says that all three are on, but the flip made meanwhile makes the user's
        // positions win. That includes switch 2, whose flip was in the lost write, and not just
        // the switch touched last.
        EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
        ASSERT_EQ(sent().size(), reading + 1);
        EXPECT_EQ(sent().back(), (Params{{"OPT", "155"},
                                         {"body", ""},
                                         {"userId", "10086"},
                                         {"investPush", "0"},
                                         {"billPush", "1"},
                                         {"activityPush", "0"}}));
        answerLast("155", R"({"error": "-1", "msg": "设置成功"})");
        EXPECT_EQ(sent().size(), reading + 1);
        // The banner is shared by all pages and outlives this one, so it is removed before the
        // next error is tried.
        kit::Banner::shared()->dismiss();
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(PushSettingsTest, MissingOrMistypedChoicesReadAsOff) {
    push(screen);
    // One choice is null, one an array and the third is absent. The reply is still a success, so
    // the switches unlock with all three off.
    answerLast("156", R"({"error": "-1", "investPush": null, "billPush": [1]})");
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    ASSERT_TRUE(driver.tap(toggle(2)));
    // Unreadable values are written back as "0", unlike the 2 in the earlier test, which was a
    // value and was kept.
    EXPECT_EQ(sent().back().at("investPush"), "0");
    EXPECT_EQ(sent().back().at("billPush"), "0");
    EXPECT_EQ(sent().back().at("activityPush"), "1");
}

TEST_F(PushSettingsTest, WithoutAUserNothingIsSent) {
    logOut();
    push(screen);
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
}

TEST_F(PushSettingsTest, BackPops) {
    push(screen);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
}  // namespace setting_view_controller_test
}  // namespace mw

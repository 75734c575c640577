/*
 * Holds, moves and releases a simulated finger on a button that carries a long-press recogniser,
 * and checks what the panel is told. The button's tap and the recogniser's reports go into one
 * log, so a test sees which of the two a touch produced, and in what order. A test starts the
 * press, advances the clock to reach the minimum duration, then moves or releases; some call the
 * recogniser directly and leave the driver's finger out of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"

namespace long_press_test {
namespace {

using kit::GestureRecognizerState;
using kit::LongPressGestureRecognizer;
using kit::Point;
using kit::Rect;

// The amount panel's minus button: a tap takes one step, and so does every
// report of its long press.
struct AmountPanel : kit::Object {
    void cutValue() { log.push_back("tap"); }
    // With a null view the point comes out in the button's own coordinates: the middle of the 30
    // by 30 button logs as 15,15, where the root would give 33,43.
    void pressed(LongPressGestureRecognizer& press) {
        const Point at = press.locationInView(nullptr);
        // Casting to int keeps the entries short, since std::to_string would write a double with
        // six decimals.
        log.push_back(std::string(name(press.state())) + "@" + std::to_string(int(at.x)) + "," +
                      std::to_string(int(at.y)));
    }
    static const char* name(GestureRecognizerState state) {
        switch (state) {
            case GestureRecognizerState::Began:
                return "began";
            case GestureRecognizerState::Changed:
                return "changed";
            case GestureRecognizerState::Ended:
                return "ended";
            default:
                return "other";
        }
    }
    std::vector<std::string> log;
};

class LongPressTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        root->addSubview(minus);
        minus->addTarget(panel, &AmountPanel::cutValue, kit::ControlEvent::TouchUpInside);
        // Longer than the 0.5 default, so a half-second hold still counts as early.
        press->minimumPressDuration = 1.0;
        minus->addGestureRecognizer(press);
    }
    using Log = std::vector<std::string>;

    // Members are built in this order: the recogniser's initialiser uses panel and the driver's
    // uses root, so those two must stay above them.
    std::shared_ptr<kit::View> root = kit::make<kit::View>(Rect(0, 0, 375, 667));
    std::shared_ptr<kit::Button> minus = kit::make<kit::Button>(Rect(18, 28, 30, 30));
    std::shared_ptr<AmountPanel> panel = kit::make<AmountPanel>();
    std::shared_ptr<LongPressGestureRecognizer> press =
        kit::make<LongPressGestureRecognizer>(panel, &AmountPanel::pressed);
    kit::testing::Driver driver{root};
};

TEST_F(LongPressTest, BeganOnlyOnceHeldForTheMinimumThenChangedAndEnded) {
    EXPECT_EQ(kit::make<LongPressGestureRecognizer>()->minimumPressDuration, 0.5);

    ASSERT_TRUE(driver.pressAndHold(minus));
    EXPECT_TRUE(minus->isHighlighted());
    driver.advance(0.999);
    EXPECT_TRUE(panel->log.empty());
    EXPECT_EQ(press->state(), GestureRecognizerState::Possible);
    driver.advance(0.001);
    EXPECT_EQ(panel->log, Log{"began@15,15"});
    driver.advance(5);  // holding still reports nothing more
    EXPECT_EQ(panel->log.size(), 1u);

    // Offsets count from where the press started, not from the last move: 15,15 plus 6,2 gives
    // 21,17, not 25,14.
    EXPECT_TRUE(driver.movePress({4, -3}));
    EXPECT_TRUE(driver.movePress({6, 2}));
    EXPECT_TRUE(driver.releasePress());
    EXPECT_EQ(panel->log, (Log{"began@15,15", "changed@19,12", "changed@21,17", "ended@21,17"}));
    // The recogniser took the touch: the button's own tap never came.
    EXPECT_FALSE(minus->isHighlighted());
    EXPECT_EQ(press->state(), GestureRecognizerState::Possible);
    EXPECT_FALSE(driver.releasePress());
}

TEST_F(LongPressTest, AnEarlyReleaseReportsNothingAndIsAPlainTap) {
    ASSERT_TRUE(driver.pressAndHold(minus));
    driver.advance(0.5);
    EXPECT_TRUE(driver.movePress({3, 0}));  // moves before the minimum are not reports
    EXPECT_TRUE(driver.releasePress());
    EXPECT_EQ(panel->log, Log{"tap"});
    EXPECT_EQ(press->state(), GestureRecognizerState::Possible);

    // The next press times afresh: the hold cut short does not end it early.
    ASSERT_TRUE(driver.pressAndHold(minus));
    // Were the 0.5 seconds of the earlier hold still counted, 1.1 would have passed here and the
    // press would have begun.
    driver.advance(0.6);
    EXPECT_EQ(panel->log, Log{"tap"});
    driver.advance(0.4);
    EXPECT_TRUE(driver.releasePress());
    EXPECT_EQ(panel->log, (Log{"tap", "began@15,15", "ended@15,15"}));
}

TEST_F(LongPressTest, AMoveBeforeTheMinimumIsWhereItBegins) {
    ASSERT_TRUE(press->press({2, 2}));
    // moveTo takes a point in place of an offset, so the report says 9,8 and not 11,10.
    press->moveTo({9, 8});
    EXPECT_TRUE(panel->log.empty());
    driver.advance(1);
    press->release();
    EXPECT_EQ(panel->log, (Log{"began@9,8", "ended@9,8"}));
}

TEST_F(LongPressTest, APressIsRefusedWhereNoUserCouldMakeIt) {
    minus->hidden = true;
    EXPECT_FALSE(driver.pressAndHold(minus));
    minus->hidden = false;
    auto plain = kit::make<kit::View>(Rect(100, 100, 50, 50));
    root->addSubview(plain);
    EXPECT_FALSE(driver.pressAndHold(plain));  // nothing there takes a press
    EXPECT_FALSE(driver.movePress({1, 1}));
    EXPECT_FALSE(driver.releasePress());

    press->enabled = false;
    EXPECT_FALSE(press->press());
    press->enabled = true;
    ASSERT_TRUE(driver.pressAndHold(minus));
    EXPECT_FALSE(driver.pressAndHold(minus));  // one finger at a time
    EXPECT_FALSE(press->press());
    driver.advance(1);
    EXPECT_TRUE(driver.releasePress());
    EXPECT_EQ(panel->log, (Log{"began@15,15", "ended@15,15"}));

    // A recogniser that goes away mid-press reports nothing when the hold would have ended.
    auto other = kit::make<LongPressGestureRecognizer>(panel, &AmountPanel::pressed);
    plain->addGestureRecognizer(other);
    ASSERT_TRUE(driver.pressAndHold(plain));
    plain->removeGestureRecognizer(other.get());
    other.reset();
    driver.advance(1);
    // The finger is still down though its recogniser is gone, so the release succeeds; the log
    // keeps the two entries from the press before.
    EXPECT_TRUE(driver.releasePress());
    EXPECT_EQ(panel->log.size(), 2u);
}

}  // namespace
}  // namespace long_press_test

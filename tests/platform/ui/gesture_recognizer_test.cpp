/*
 * Drives tap and pan recognizers by hand, with no real touches, and checks what reaches their
 * target. A recognizer is made with a Screen and one of its member functions, then attached to a
 * view; firing or moving it calls that function, which appends a line to the Screen's log. The
 * tests compare the whole log, so missing, extra or reordered callbacks show up.
 */
#include "kit/ui/gesture_recognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/view.h"

namespace gesture_recognizer_test {
namespace {

using kit::GestureRecognizerState;
using kit::PanGestureRecognizer;
using kit::Point;
using kit::TapGestureRecognizer;

struct Screen : kit::Object {
    void tapped() { log.push_back("tap"); }
    // Writes one entry as state:x,y. In the expected logs the state is 1 for began, 2 for changed,
    // 3 for ended and 4 for cancelled.
    void panned(PanGestureRecognizer& pan) {
        const Point t = pan.translationInView(nullptr);
        log.push_back(std::to_string(int(pan.state())) + ":" + std::to_string(int(t.x)) + "," +
                      std::to_string(int(t.y)));
    }
    std::vector<std::string> log;
};

class GestureRecognizerTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<Screen> screen = kit::make<Screen>();
    std::shared_ptr<kit::View> view = kit::make<kit::View>(kit::Rect(10, 20, 100, 50));
};

TEST_F(GestureRecognizerTest, ATapFiresOnlyWhileEnabledAndAttached) {
    auto tap = kit::make<TapGestureRecognizer>(screen, &Screen::tapped);
    EXPECT_FALSE(tap->fire());
    view->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), view);
    EXPECT_TRUE(tap->fire());
    // This is the middle of the 100 x 50 view in its own coordinates; the frame's origin of 10, 20
    // plays no part.
    EXPECT_EQ(tap->locationInView(nullptr), (Point{50, 25}));
    tap->enabled = false;
    EXPECT_FALSE(tap->fire());
    tap->enabled = true;
    view->removeGestureRecognizer(tap.get());
    EXPECT_FALSE(tap->view());
    EXPECT_FALSE(tap->fire());
    EXPECT_EQ(screen->log, std::vector<std::string>{"tap"});
    EXPECT_EQ(tap->state(), GestureRecognizerState::Possible);

    // A target that is gone is skipped.
    view->addGestureRecognizer(tap);
    // The log goes with the screen, so it has to be compared before this.
    screen.reset();
    EXPECT_TRUE(tap->fire());
}

TEST_F(GestureRecognizerTest, APanReportsBeganChangedAndEndedWithItsTranslation) {
    auto pan = kit::make<PanGestureRecognizer>(screen, &Screen::panned);
    view->addGestureRecognizer(pan);
    // Three steps split the movement into 30, -10 each, and the end repeats the last total: five
    // entries in all.
    ASSERT_TRUE(pan->pan({90, -30}, 3, {500, 0}));
    EXPECT_EQ(screen->log,
              (std::vector<std::string>{"1:0,0", "2:30,-10", "2:60,-20", "2:90,-30", "3:90,-30"}));
    EXPECT_EQ(pan->velocityInView(nullptr), (Point{500, 0}));

    // A handler that resets the translation sees only the movement since.
    screen->log.clear();
    pan->begin({0, 0});
    pan->moveTo({20, 0});
    pan->setTranslation({0, 0}, nullptr);
    // 50 less the 20 already covered at the reset gives the logged 30; the reset itself logs
    // nothing.
    pan->moveTo({50, 0});
    pan->cancel();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"1:0,0", "2:20,0", "2:30,0", "4:30,0"}));
}

}  // namespace
}  // namespace gesture_recognizer_test

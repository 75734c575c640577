#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tab_view_controller.h"
#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "screen_gallery.h"
#include "signin/gesture_lock_view.h"
#include "signin/gesture_lock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace frontend {
namespace gallery_demo_unlock_test {
namespace {

class GalleryDemoUnlockTest : public testing::FrontEndTest {
  protected:
    GalleryDemoUnlockTest() { registerClientScreens(gallery); }
    ScreenGallery gallery;
};

// A visitor's walk through the gallery's lock and gesture screens, a "Z"
// drawn on every pad they show (twice where a setup asks for it again),
// leaves nothing a later launch reads as a login with a gesture: the next
// launch shows no unlock, and nobody is logged in.
TEST_F(GalleryDemoUnlockTest, AVisitorsWalkThroughTheLockScreensLeavesNoGestureForTheNextLaunch) {
    const auto defaults = mw::AppDefaultUtil::sharedInstance();
    ASSERT_FALSE(defaults->isGestureUnlockOffered());
    for (const std::string screen : {"GestureLockViewController", "OpenLockViewController",
                                     "VerifyPasswordViewController", "FristGestureLockViewController"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(gallery.open(screen)["ok"]);
        advance(1);
        kit::testing::Driver driver(window());
        for (int drawing = 0; drawing < 2; ++drawing) {
            const auto pads = driver.findAll<mw::GestureLockView>();
            if (pads.empty() || pads.front()->hidden || !pads.front()->userInteractionEnabled) break;
            EXPECT_TRUE(mw::testing::drawGesture(driver, pads.front(), {0, 1, 2, 4, 6, 7, 8}));
            advance(1);
        }
        kit::AlertView::reset();
        gallery.closeLast();
        advance(1);
        EXPECT_FALSE(defaults->isGestureUnlockOffered());
    }

    relaunch();
    EXPECT_EQ(std::dynamic_pointer_cast<mw::GestureLockViewController>(window()->rootViewController()),
              nullptr)
        << "a later launch asks for a gesture the gallery left";
    EXPECT_EQ(delegate->userInfo, nullptr);
}

}  // namespace
}  // namespace gallery_demo_unlock_test
}  // namespace frontend

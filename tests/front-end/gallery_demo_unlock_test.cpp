#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "screen_gallery.h"
#include "signin/gesture_lock_view.h"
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

// The gallery's lock screens announce the demo gesture, a "Z" across the pad:
// drawn there, it is taken as the stored code, not counted as a wrong drawing,
// and opens the way on as a correct drawing does.
TEST_F(GalleryDemoUnlockTest, TheAnnouncedZUnlocksBothLockScreens) {
    for (const std::string screen : {"GestureLockViewController", "OpenLockViewController"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(gallery.open(screen)["ok"]);
        advance(1);
        kit::testing::Driver driver(window());
        const auto pads = driver.findAll<mw::GestureLockView>();
        ASSERT_EQ(pads.size(), 1u);
        const auto defaults = mw::AppDefaultUtil::sharedInstance();
        ASSERT_EQ(defaults->getGestureFailures(), 0);
        ASSERT_TRUE(mw::testing::drawGesture(driver, pads.front(), {0, 1, 2, 4, 6, 7, 8}));
        advance(1);
        EXPECT_EQ(defaults->getGestureFailures(), 0) << "the Z was counted as a wrong drawing";
        // Taken, it opens the way on: the pad takes no more drawings.
        const auto left = driver.findAll<mw::GestureLockView>();
        EXPECT_TRUE(left.empty() || left.front()->hidden || !left.front()->superview())
            << "the Z was taken and opened nothing";
        gallery.closeLast();
        advance(1);
    }
}

}  // namespace
}  // namespace gallery_demo_unlock_test
}  // namespace frontend

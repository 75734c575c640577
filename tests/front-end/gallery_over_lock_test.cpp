#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/foundation/files.h"
#include "kit/foundation/secure_store.h"
#include "kit/testing/driver.h"
#include "screen_gallery.h"
#include "signin/gesture_lock_view.h"
#include "signin/unlock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"
#include "user/user_info.h"

namespace frontend {
namespace gallery_over_lock_test {
namespace {

// The client with a login and a gesture code remembered, as its owner left
// it; the gallery of the page beside it.
class GalleryOverLockTest : public testing::FrontEndTest {
  protected:
    GalleryOverLockTest() {
        registerClientScreens(gallery);
        const auto defaults = mw::AppDefaultUtil::sharedInstance();
        defaults->setDefaultUserName("lender01");
        defaults->setDefaultAccount("13800138000");
        defaults->setDefaultUserPassword("1614EE6507EC5AB7F3818D315994F026");
        defaults->setGesturesPasswordWithAccount("lender01", "0,1,2,4,6,7,8");
    }

    // Five wrong drawings on the launch unlock: the pad locks, and its alert
    // leads to the password login over it.
    [[nodiscard]] bool lockOut() {
        relaunch();
        kit::testing::Driver driver(window());
        for (int i = 0; i < mw::UnlockViewController::kTries; ++i) {
            const auto pads = driver.findAll<mw::GestureLockView>();
            if (pads.size() != 1 || !mw::testing::drawGesture(driver, pads.front(), {3, 4, 5})) return false;
        }
        const bool answered = driver.tapAlertButton("确定");
        advance(1);
        return answered;
    }

    ScreenGallery gallery;
};

// Over each of the client's locks, the gallery opens none of the screens
// that would act for the locked session or keep a gesture as its owner's:
// it says why, nothing is sent, the screen stays and the sealed store is as
// it was.
TEST_F(GalleryOverLockTest, NothingOpensOverALockAndTheRefusalSaysWhy) {
    // In this order: the return lock from the main screen first.
    const struct {
        const char* lock;
        std::function<bool()> reach;
        const char* shows;
    } locks[] = {
        {"the return lock",
         [this] {
             app.enterBackground();
             app.becomeActive();
             advance(1);
             return true;
         },
         "OpenLockViewController"},
        {"the launch unlock",
         [this] {
             relaunch();
             return true;
         },
         "GestureLockViewController"},
        {"the lock-out", [this] { return lockOut(); }, "OtherLoginViewController"},
    };
    const char* screens[] = {"FristGestureLockViewController", "ChangeGesturesPasswordViewController",
                             "AccountInfoViewController", "WithdrawalViewController"};
    const auto sealed = [] { return kit::files::readFile(kit::SecureStore::standard().itemsPath()); };
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.lock);
        ASSERT_TRUE(lock.reach());
        ASSERT_EQ(screenClass(), lock.shows);
        for (const char* screen : screens) {
            SCOPED_TRACE(screen);
            const std::string shown = screenClass();
            const std::size_t sent = transport->requests().size();
            const auto store = sealed();
            const kit::Json result = gallery.open(screen);
            advance(1);
            EXPECT_FALSE(result.value("ok", true));
            EXPECT_NE(result.value("error", std::string()).find("locked"), std::string::npos)
                << result.dump();
            EXPECT_EQ(screenClass(), shown);
            EXPECT_EQ(transport->requests().size(), sent);
            EXPECT_EQ(sealed(), store);
        }
    }
}

// A screen the gallery opened with the lock come up over it since is not
// taken back: the close would take the lock (and, after a lock-out, its
// login) with it. The close is refused with why, the lock stays in front,
// and nothing is sent.
TEST_F(GalleryOverLockTest, AGalleryCloseTakesNothingAwayFromALock) {
    // Signed in: the withdrawal screen stays up for its user.
    openWithdrawalSignedIn(gallery);
    app.enterBackground();
    app.becomeActive();
    advance(1);
    kit::testing::Driver driver(window());
    const auto refused = [&](const char* shows) {
        SCOPED_TRACE(shows);
        ASSERT_EQ(screenClass(), shows);
        const std::size_t sent = transport->requests().size();
        const kit::Json closed = gallery.closeLast();
        advance(1);
        EXPECT_FALSE(closed.value("ok", true)) << closed.dump();
        EXPECT_NE(closed.value("error", std::string()).find("locked"), std::string::npos) << closed.dump();
        EXPECT_EQ(screenClass(), shows) << "the lock stays in front";
        EXPECT_EQ(transport->requests().size(), sent);
    };
    refused("OpenLockViewController");
    // Locked out on the return lock: its login over it is the lock's too.
    for (int i = 0; i < mw::UnlockViewController::kTries; ++i) {
        const auto pads = driver.findAll<mw::GestureLockView>();
        ASSERT_EQ(pads.size(), 1u);
        ASSERT_TRUE(mw::testing::drawGesture(driver, pads.front(), {3, 4, 5}));
    }
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    advance(1);
    refused("OtherLoginViewController");
}

}  // namespace
}  // namespace gallery_over_lock_test
}  // namespace frontend

// What of a signed-in session the front end hands out while the client is
// locked: only what the lock's own screens show and say, however the page (or
// whoever holds the browser) asks for it, and all of it again once the lock
// lets the owner in.

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/image_view.h"
#include "kit/ui/screen_lock.h"
#include "signin/gesture_lock_view.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace frontend {
namespace session_under_lock_test {
namespace {

const std::vector<int> kZ{0, 1, 2, 4, 6, 7, 8};
// What the server answers a login with.
constexpr const char* kLoginAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "lender01", "id": "10086",
    "accountAmount": "12345678.91", "availableBalance": "0.12", "hasEmail": "1", "hasMobile": "0"})";

// A JPEG of one grey, as a picked photo or a decoded captcha is held.
std::string greyJpeg(std::uint8_t grey) {
    kit::Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = 2;
    bitmap.rgba.assign(4 * 2 * 4, grey);
    return *kit::encodeJpeg(bitmap, 0.8);
}

struct Answer {
    int status = 0;
    std::string body;
};

Answer answerOf(const httplib::Result& reply) {
    return reply ? Answer{reply->status, reply->body} : Answer{};
}

// The client with a login and a gesture remembered, as its owner left it,
// and its front end serving on a loopback port.
class SessionUnderLockTest : public testing::FrontEndTest {
  protected:
    SessionUnderLockTest() {
        const auto defaults = mw::AppDefaultUtil::sharedInstance();
        defaults->setDefaultUserName("lender01");
        defaults->setDefaultAccount("13800138000");
        defaults->setDefaultUserPassword("1614EE6507EC5AB7F3818D315994F026");
        defaults->setGesturesPasswordWithAccount("lender01", "0,1,2,4,6,7,8");
        port = frontEnd.start(0);
    }

    // The screen of the signed-in session the return lock will cover.
    std::shared_ptr<kit::ViewController> openSession() {
        openWithdrawalSignedIn(frontEnd.gallery());
        return testing::visibleScreen(window()->rootViewController());
    }

    // A trip to the background and back: the return lock comes up over the
    // session.
    void leaveAndReturn() {
        app.enterBackground();
        app.becomeActive();
        ASSERT_TRUE(kit::ScreenLock::shared().isEngaged());
    }

    // The owner's Z on the return lock, and the server's yes.
    void unlockWithGesture() {
        kit::testing::Driver driver(window());
        const auto pads = driver.findAll<mw::GestureLockView>();
        ASSERT_EQ(pads.size(), 1u) << screenClass();
        ASSERT_TRUE(mw::testing::drawGesture(driver, pads.front(), kZ));
        advance(1);
        transport->respondLast(200, "text/plain", kLoginAccepted);
        drain();
        advance(1);
        ASSERT_FALSE(kit::ScreenLock::shared().isEngaged()) << screenClass();
    }

    // Runs `asks` with a client of the front end's server on a thread of its
    // own while the main loop runs here, as the program runs it.
    template <class Asks>
    auto served(Asks asks) {
        kit::RunLoop& loop = kit::RunLoop::main();
        auto client = std::async(std::launch::async, [&] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(30);
            auto answers = asks(http);
            loop.stop();
            return answers;
        });
        loop.run();
        return client.get();
    }

    FrontEnd frontEnd{kit::RunLoop::main()};
    int port = -1;
};

// A picture with pixels is asked for by its key alone: under the lock only
// one the lock's own screen shows is handed out, and one of the session's
// screens is answered as a key no picture has.
TEST_F(SessionUnderLockTest, APictureByItsKeyIsServedUnderTheLockOnlyWhenTheLockShowsIt) {
    ASSERT_GT(port, 0);
    const auto session = openSession();
    // A photo picked from the album, shown on the withdrawal screen.
    const std::string photo = greyJpeg(60);
    const auto picked = kit::make<kit::ImageView>(kit::Image::withData(photo));
    session->view()->addSubview(picked);
    leaveAndReturn();
    advance(1);
    // A picture of the lock's own screen, as a login's captcha is.
    const std::string captcha = greyJpeg(190);
    const auto lockScreen = testing::visibleScreen(kit::ScreenLock::shared().screen());
    const auto code = kit::make<kit::ImageView>(kit::Image::withData(captcha));
    lockScreen->view()->addSubview(code);

    const std::string pickedPath = "/api/image?picture=" + picked->image->pictureKey();
    const auto locked = served([&](httplib::Client& http) {
        return std::vector<Answer>{answerOf(http.Get(pickedPath)),
                                   answerOf(http.Get("/api/image?picture=" + code->image->pictureKey())),
                                   answerOf(http.Get("/api/image?picture=picture:" + std::string(32, '0')))};
    });
    ASSERT_EQ(locked.size(), 3u);
    EXPECT_EQ(locked[0].status, 404);
    EXPECT_TRUE(locked[0].body == locked[2].body) << "told apart from a key no picture has";
    EXPECT_EQ(locked[2].status, 404);
    EXPECT_EQ(locked[1].status, 200);
    EXPECT_TRUE(locked[1].body == captcha);

    unlockWithGesture();
    const auto unlocked = served([&](httplib::Client& http) { return answerOf(http.Get(pickedPath)); });
    EXPECT_EQ(unlocked.status, 200);
    EXPECT_TRUE(unlocked.body == photo);
}

}  // namespace
}  // namespace session_under_lock_test
}  // namespace frontend

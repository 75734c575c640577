// What of a signed-in session the front end hands out while the client is
// locked: only what the lock's own screens show and say, however the page (or
// whoever holds the browser) asks for it, and all of it again once the lock
// lets the owner in.

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/image_view.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/text_field.h"
#include "kit/ui/web_view.h"
#include "kit/widgets/banner.h"
#include "signin/gesture_lock_view.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace frontend {
namespace session_under_lock_test {
namespace {

using testing::kOwnersLoginAccepted;
using testing::kOwnersZ;
// What the browser sends with a navigation of a frame.
const httplib::Headers kFrameNavigation = {{"Sec-Fetch-Mode", "navigate"}, {"Sec-Fetch-Dest", "iframe"}};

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

// The text of the banner a state draws, if it draws one.
std::optional<std::string> drawnBanner(const kit::Json& dump) {
    if (dump.is_object() && dump.value("class", "") == "Banner") return dump.value("text", "");
    const kit::Json* children = dump.is_array() ? &dump : nullptr;
    if (dump.is_object() && dump.contains("subviews")) children = &dump["subviews"];
    if (!children) return std::nullopt;
    for (const auto& child : *children) {
        if (auto text = drawnBanner(child)) return text;
    }
    return std::nullopt;
}

// The texts `bannersShown` lists, oldest first.
std::vector<std::string> listedBanners(const kit::Json& state) {
    std::vector<std::string> texts;
    for (const auto& banner : state["bannersShown"]) texts.push_back(banner.value("text", ""));
    return texts;
}

// The client with a login and a gesture remembered, as its owner left it,
// and its front end serving on a loopback port.
class SessionUnderLockTest : public testing::FrontEndTest {
  protected:
    SessionUnderLockTest() {
        rememberOwner(true);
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
        ASSERT_TRUE(mw::testing::drawGesture(driver, pads.front(), kOwnersZ));
        advance(1);
        transport->respondLast(200, "text/plain", kOwnersLoginAccepted);
        drain();
        advance(1);
        ASSERT_FALSE(kit::ScreenLock::shared().isEngaged()) << screenClass();
    }

    // The state published now.
    kit::Json published() {
        frontEnd.publishState();
        return kit::Json::parse(frontEnd.publisher().latest().state);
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

// The session's banner is neither drawn nor listed under the lock, though it
// is still up on the phone; what the lock's login says is both; and once the
// lock lets the owner in, the list is whole again.
TEST_F(SessionUnderLockTest, UnderTheLockTheStateSaysOnlyWhatWasSaidAtTheLock) {
    openSession();
    kit::Banner::showSuccess("删除成功");
    kit::Json state = published();
    ASSERT_EQ(drawnBanner(state["windows"]), "删除成功");

    leaveAndReturn();
    ASSERT_TRUE(kit::Banner::shared()->isVisible());
    state = published();
    EXPECT_TRUE(state.value("locked", false));
    EXPECT_EQ(drawnBanner(state["windows"]), std::nullopt);
    EXPECT_EQ(state.dump().find("删除成功"), std::string::npos) << state["bannersShown"].dump();

    // The login of another account, asked with no name.
    advance(1);
    kit::testing::Driver driver(window());
    ASSERT_TRUE(driver.tapButton("登录其他账户"));
    advance(1);
    ASSERT_EQ(screenClass(), "OtherLoginViewController");
    const auto fields = driver.findAll<kit::TextField>();
    ASSERT_GE(fields.size(), 2u);
    while (!fields[0]->text().empty()) {
        ASSERT_TRUE(driver.deleteBackward(fields[0]));
    }
    ASSERT_TRUE(driver.tapButton("登录")) << driver.lastRefusal();
    state = published();
    EXPECT_EQ(drawnBanner(state["windows"]), "用户名为空");
    EXPECT_EQ(listedBanners(state), std::vector<std::string>{"用户名为空"});
    EXPECT_EQ(state.dump().find("删除成功"), std::string::npos);

    // In, and a gesture of the account's own.
    ASSERT_TRUE(driver.type(fields[0], "lender01"));
    ASSERT_TRUE(driver.type(fields[1], "pa55word"));
    ASSERT_TRUE(driver.tapButton("登录")) << driver.lastRefusal();
    advance(1);
    transport->respondLast(200, "text/plain", kOwnersLoginAccepted);
    drain();
    advance(1);
    for (int go = 0; go < 2; ++go) {
        const auto pads = kit::testing::Driver(window()).findAll<mw::GestureLockView>();
        ASSERT_EQ(pads.size(), 1u) << screenClass();
        ASSERT_TRUE(mw::testing::drawGesture(driver, pads.front(), kOwnersZ));
        advance(1);
    }
    ASSERT_FALSE(kit::ScreenLock::shared().isEngaged()) << screenClass();
    state = published();
    const auto listed = listedBanners(state);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], "删除成功");
    EXPECT_EQ(listed[1], "用户名为空");
    kit::Banner::showSuccess("保存成功");
    EXPECT_EQ(drawnBanner(published()["windows"]), "保存成功");
}

// The frame of a page the session's screen showed, fetched before the lock:
// under the lock neither it nor its way back answers, and the lock keeps the
// way back from being lost, so both answer again once the owner is in.
class ServerPageUnderLockTest : public SessionUnderLockTest {
  protected:
    ServerPageUnderLockTest() {
        server.Get("/m/statement", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>本月待还 1,234.00 元</p><a href=\"/m/detail\">明细</a>",
                                 "text/html; charset=utf-8");
        });
        const int serverPort = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        address = "http://127.0.0.1:" + std::to_string(serverPort);
        kit::Bundle::main().overrideSetting("serverBaseAddress", address);
    }
    ~ServerPageUnderLockTest() override {
        server.stop();
        serving.join();
        kit::Bundle::main().clearOverrides();
    }

    httplib::Server server;
    std::thread serving;
    std::string address;
};

TEST_F(ServerPageUnderLockTest, AFrameAnswersOnlyWhileAWebViewTheLockAdmitsShowsItsLoad) {
    ASSERT_GT(port, 0);
    const auto session = openSession();
    const std::string statement = address + "/m/statement";
    const auto page = kit::make<kit::WebView>(kit::Rect(0, 64, 320, 400));
    session->view()->addSubview(page);
    page->loadRequest(kit::WebRequest(statement));
    frontEnd.publishState();
    ASSERT_FALSE(page->isLoading());

    const std::string opening = "/api/server-page?url=" + kit::percentEscape(statement) +
                                "&load=" + std::to_string(page->loadNumber());
    const std::string frame = served([&](httplib::Client& http) {
        const auto opened = http.Get(opening);
        return opened && opened->status == 200 ? kit::Json::parse(opened->body).value("page", std::string())
                                               : std::string();
    });
    ASSERT_TRUE(frame.starts_with("/server-page/")) << frame;
    const std::string link = frame.substr(0, frame.rfind('/') + 1) + "go/link/0";
    const auto before =
        served([&](httplib::Client& http) { return answerOf(http.Get(frame, kFrameNavigation)); });
    EXPECT_EQ(before.status, 200);
    EXPECT_NE(before.body.find("本月待还"), std::string::npos) << before.body;

    leaveAndReturn();
    advance(1);
    const auto locked = served([&](httplib::Client& http) {
        return std::vector<Answer>{
            answerOf(http.Get(frame, kFrameNavigation)), answerOf(http.Get(link, kFrameNavigation)),
            answerOf(http.Get("/server-page/0123456789abcdef/page", kFrameNavigation))};
    });
    ASSERT_EQ(locked.size(), 3u);
    EXPECT_EQ(locked[0].status, 404);
    EXPECT_EQ(locked[0].body, locked[2].body) << "told apart from a frame never opened";
    EXPECT_EQ(locked[1].status, 404);
    EXPECT_EQ(page->request().url, statement) << "the link was followed under the lock";

    unlockWithGesture();
    const auto after = served([&](httplib::Client& http) {
        return std::vector<Answer>{answerOf(http.Get(frame, kFrameNavigation)),
                                   answerOf(http.Get(link, kFrameNavigation))};
    });
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].status, 200);
    EXPECT_EQ(after[0].body, before.body);
    EXPECT_EQ(after[1].status, 204);
    EXPECT_EQ(page->request().url, address + "/m/detail");
}

}  // namespace
}  // namespace session_under_lock_test
}  // namespace frontend

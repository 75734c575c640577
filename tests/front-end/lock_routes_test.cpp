#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/tab_view_controller.h"
#include "client_screens.h"
#include "front_end_fixture.h"
#include "input_router.h"
#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/touch_screen.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "signin/gesture_lock_view.h"
#include "signin/registration_view_controller.h"
#include "signin/unlock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"
#include "user/user_info.h"

namespace frontend {
namespace lock_routes_test {
namespace {

using testing::kOwnersLoginAccepted;
using testing::kOwnersZ;

// A bill push, as the push service delivers it.
kit::Json billPush() {
    return {{"aps", {{"alert", "您有一笔账单"}, {"badge", 1}}},
            {"type", "2"},
            {"title", "账单提醒"},
            {"description", "您有一笔账单即将到期"},
            {"id", "31"},
            {"billId", "B-9"},
            {"bidId", "905"}};
}

enum class Lock { Launch, Return, LockOut, OtherAccount };

// The client with a login and a Z remembered, as its owner left it; the
// page's gallery and input beside it.
class LockRoutesTest : public testing::FrontEndTest {
  protected:
    LockRoutesTest() { registerClientScreens(gallery); }

    kit::Json send(const kit::Json& event) {
        auto parsed = InputEvent::parse(event);
        EXPECT_TRUE(std::holds_alternative<InputEvent>(parsed)) << event.dump();
        kit::Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result;
    }

    // A new process on what is kept; `gesture` leaves the Z remembered
    // before it starts (the launch unlock) or only once it runs.
    void relaunchWith(bool gesture) {
        rememberOwner(gesture);
        relaunch();
        if (!gesture) rememberOwner(true);
    }

    // Logged in on the withdrawal screen, its amount field typing, a
    // question and a sheet of its own left up: what the return lock covers.
    void openSession() {
        openWithdrawalSignedIn(gallery);
        session = kit::testing::Driver(window()).findAll<kit::TextField>().front();
        ASSERT_TRUE(kit::testing::Driver(window()).tap(session));
        for (const auto& button : kit::testing::Driver(window()).findAll<kit::Button>()) {
            if (!button->hidden && button->isEnabled()) sessionButton = button;
        }
        ASSERT_NE(sessionButton, nullptr);
        sessionButtonAt = centreOf(*sessionButton);
        collectPictures(window()->dump());
        leaveQuestionsUp(window()->topViewController());
    }

    // The fetched pictures the session's screen shows, by their address.
    void collectPictures(const kit::Json& dump) {
        for (const char* key : {"image", "backgroundImage"}) {
            const auto name = dump.find(key);
            if (name != dump.end() && name->is_string() &&
                name->get<std::string>().find("://") != std::string::npos)
                sessionPictures.push_back(name->get<std::string>());
        }
        if (const auto subviews = dump.find("subviews"); subviews != dump.end()) {
            for (const auto& child : *subviews) collectPictures(child);
        }
    }

    // An alert and a sheet whose buttons would act for `screen`'s session.
    void leaveQuestionsUp(const std::shared_ptr<kit::ViewController>& screen) {
        question =
            kit::make<kit::AlertView>("删除", "确定要删除此信息吗？", std::weak_ptr<kit::AlertViewDelegate>(),
                                      "确定", std::vector<std::string>{"取消"});
        question->owner = screen;
        question->showWithHandler([this](kit::AlertView&, int) { ++answered; });
        sheet = kit::make<kit::ActionSheet>("选择图片", std::weak_ptr<kit::ActionSheetDelegate>(), "取消",
                                            std::nullopt, std::vector<std::string>{"拍照"});
        sheet->owner = screen;
        sheet->showInView(screen ? screen->view() : nullptr);
    }

    void reach(Lock lock) {
        kit::testing::Driver driver(window());
        switch (lock) {
            case Lock::Launch:
                relaunchWith(true);
                // Raised while locked, by what is not the lock's.
                leaveQuestionsUp(nullptr);
                return;
            case Lock::LockOut:
                relaunchWith(true);
                for (int i = 0; i < mw::UnlockViewController::kTries; ++i) {
                    ASSERT_TRUE(mw::testing::drawGesture(driver, pad(), {3, 4, 5}));
                    advance(1);
                }
                ASSERT_TRUE(driver.tapAlertButton("确定"));
                advance(1);
                leaveQuestionsUp(nullptr);
                return;
            case Lock::Return:
            case Lock::OtherAccount:
                relaunchWith(false);
                openSession();
                app.enterBackground();
                app.becomeActive();
                advance(1);
                if (lock == Lock::OtherAccount) {
                    ASSERT_TRUE(kit::testing::Driver(window()).tapButton("登录其他账户"));
                    advance(1);
                }
                return;
        }
    }

    std::shared_ptr<mw::GestureLockView> pad() const {
        const auto pads = kit::testing::Driver(window()).findAll<mw::GestureLockView>();
        return pads.empty() ? nullptr : pads.front();
    }

    // The way in each lock offers: the Z on its pad, or the password on its
    // login and then a new gesture, as a person would give them.
    void letIn(Lock lock) {
        kit::testing::Driver driver(window());
        if (lock == Lock::Launch || lock == Lock::Return) {
            ASSERT_NE(pad(), nullptr);
            ASSERT_TRUE(mw::testing::drawGesture(driver, pad(), kOwnersZ));
            advance(1);
            transport->respondLast(200, "text/plain", kOwnersLoginAccepted);
            drain();
            advance(1);
            return;
        }
        logInOnTheLocksLogin("lender01", kOwnersLoginAccepted);
    }

    // The login's × on its bar, tapped where the page draws it.
    void tapLoginClose() {
        const auto shown = testing::visibleScreen(window()->rootViewController());
        const auto navigation = shown ? shown->navigationController() : nullptr;
        ASSERT_NE(navigation, nullptr) << screenClass();
        std::shared_ptr<kit::Button> close;
        for (const auto& button : kit::testing::Driver(navigation->navigationBar()).findAll<kit::Button>()) {
            const auto image = button->currentImage();
            if (image && image->name() == "Clear_input") close = button;
        }
        ASSERT_NE(close, nullptr);
        const kit::Point at = centreOf(*close);
        ASSERT_TRUE(send({{"kind", "tap"}, {"x", at.x}, {"y", at.y}}).value("ok", false));
        advance(1);
    }

    // The password login the lock leads to, as `name` whom the server
    // answers with `reply`, and then a new gesture.
    void logInOnTheLocksLogin(const std::string& name, const std::string& reply) {
        kit::testing::Driver driver(window());
        const auto fields = driver.findAll<kit::TextField>();
        ASSERT_GE(fields.size(), 2u);
        while (!fields[0]->text().empty()) {
            ASSERT_TRUE(driver.deleteBackward(fields[0]));
        }
        ASSERT_TRUE(driver.type(fields[0], name));
        ASSERT_TRUE(driver.type(fields[1], "pa55word"));
        ASSERT_TRUE(driver.tapButton("登录")) << driver.lastRefusal();
        advance(1);
        transport->respondLast(200, "text/plain", reply);
        drain();
        advance(1);
        for (int go = 0; go < 2; ++go) {
            ASSERT_NE(pad(), nullptr) << screenClass();
            ASSERT_TRUE(mw::testing::drawGesture(driver, pad(), kOwnersZ));
            advance(1);
        }
    }

    ScreenGallery gallery;
    InputRouter router{gallery};
    std::shared_ptr<kit::TextField> session;
    std::shared_ptr<kit::Button> sessionButton;
    kit::Point sessionButtonAt;
    std::vector<std::string> sessionPictures;
    std::shared_ptr<kit::AlertView> question;
    std::shared_ptr<kit::ActionSheet> sheet;
    int answered = 0;
};

// Every way the page and the phone have to act, over each lock: nothing of
// the session acts or shows and no request goes; once the lock lets the
// person in, the push kept and the questions left up come back.
TEST_F(LockRoutesTest, NothingActsForTheSessionUnderAnyLockAndWhatWaitedComesBack) {
    const struct {
        Lock lock;
        const char* name;
        const char* shows;
    } locks[] = {
        {Lock::Launch, "the launch unlock", "GestureLockViewController"},
        {Lock::Return, "the return lock", "OpenLockViewController"},
        {Lock::LockOut, "the lock-out's login", "OtherLoginViewController"},
        {Lock::OtherAccount, "the login \"登录其他账户\" opens", "OtherLoginViewController"},
    };
    const struct {
        const char* route;
        std::function<kit::Json()> act;
    } routes[] = {
        {"gallery open", [this] { return gallery.open("AccountInfoViewController"); }},
        {"gallery close", [this] { return gallery.closeLast(); }},
        {"push in front, its alert confirmed",
         [this] {
             send({{"kind", "push"}, {"payload", billPush()}});
             return send({{"kind", "alertButton"}, {"index", 1}});
         }},
        {"push in the background",
         [this] {
             send({{"kind", "background"}});
             send({{"kind", "push"}, {"payload", billPush()}});
             send({{"kind", "foreground"}});
             return send({{"kind", "alertButton"}, {"index", 0}});
         }},
        {"the alert left up",
         [this] {
             return send({{"kind", "alertButton"}, {"index", 0}});
         }},
        {"the sheet left up",
         [this] {
             return send({{"kind", "sheetButton"}, {"index", 0}});
         }},
        {"keys typed",
         [this] {
             return send({{"kind", "type"}, {"text", "500"}});
         }},
        {"a tap under the lock",
         [this] {
             if (sessionButton) {
                 EXPECT_FALSE(kit::TouchScreen::deliverTap(sessionButton));
                 return send({{"kind", "tap"}, {"x", sessionButtonAt.x}, {"y", sessionButtonAt.y}});
             }
             return kit::Json{{"ok", false}};
         }},
    };

    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.name);
        reach(lock.lock);
        ASSERT_EQ(screenClass(), lock.shows);
        ASSERT_TRUE(kit::ScreenLock::shared().isEngaged());
        const std::string typedBefore = session ? session->text() : "";
        for (const auto& route : routes) {
            SCOPED_TRACE(route.route);
            const std::size_t sent = transport->requests().size();
            const kit::Json result = route.act();
            advance(1);
            if (std::string(route.route).starts_with("gallery")) {
                EXPECT_FALSE(result.value("ok", true)) << result.dump();
            }
            EXPECT_EQ(screenClass(), lock.shows);
            EXPECT_EQ(transport->requests().size(), sent) << "a request went under the lock";
            EXPECT_EQ(answered, 0);
            EXPECT_TRUE(question->isHeld());
            EXPECT_TRUE(sheet->isHeld());
            if (session) {
                EXPECT_EQ(session->text(), typedBefore);
            }

            // What the page is sent: the lock, and nothing of the screens under it.
            const kit::Json state = ScreenState::capture();
            EXPECT_TRUE(state.value("locked", false));
            EXPECT_TRUE(state["alerts"].empty()) << state["alerts"].dump();
            EXPECT_TRUE(state["actionSheets"].empty());
            EXPECT_TRUE(state["focus"].is_null());
            const std::string drawn = state.dump();
            EXPECT_EQ(drawn.find("WithdrawalViewController"), std::string::npos);
            EXPECT_EQ(drawn.find("账单提醒"), std::string::npos);
            for (const auto& picture : sessionPictures)
                EXPECT_FALSE(ScreenState::showsPicture(picture)) << picture;
        }

        letIn(lock.lock);
        EXPECT_FALSE(kit::ScreenLock::shared().isEngaged()) << screenClass();
        // The pushes asked nothing and ask nothing now. The question and the
        // sheet are back where the owner let themselves in (their screen
        // still shows: the main container keeps its one tab controller); the
        // lock-out gave the session up, and they went with it.
        const auto alerts = kit::AlertView::visibleAlerts();
        int pushes = 0;
        for (const auto& alert : alerts) pushes += alert->title == "账单提醒" ? 1 : 0;
        EXPECT_EQ(pushes, 0);
        const bool given = lock.lock != Lock::LockOut;
        EXPECT_EQ(question->isVisible(), given);
        EXPECT_EQ(sheet->isVisible(), given);
        EXPECT_FALSE(question->isHeld());
        EXPECT_FALSE(sheet->isHeld());
        EXPECT_EQ(answered, 0);
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        session.reset();
        sessionButton.reset();
        sessionPictures.clear();
    }
}

// Each way the return lock over a session ends. The owner's own (their
// gesture, their password) gives back everything it covered: the screen,
// its question and its sheet. Any
// other (the login's × with no secret at all, after a lock-out or a
// forgotten gesture too, another account's login, a registration) leaves
// nothing of the session: the tabs are back at their roots, no question or
// sheet of it is up or answered, no push asks, no text of the owner's is
// drawn, and no request goes for the owner's data.
TEST_F(LockRoutesTest, OnlyTheOwnersEndGivesBackTheSessionAndAnyOtherLeavesNothingOfIt) {
    constexpr const char* kOtherAccepted = R"({
        "error": "-1", "msg": "登录成功", "username": "lender02", "id": "20002",
        "accountAmount": "10.00", "availableBalance": "10.00", "hasEmail": "0", "hasMobile": "1"})";
    const struct {
        const char* name;
        bool owners;
        std::function<void()> walk;
    } ends[] = {
        {"the owner's gesture", true, [this] { letIn(Lock::Return); }},
        {"the owner's password", true,
         [this] {
             ASSERT_TRUE(kit::testing::Driver(window()).tapButton("登录其他账户"));
             advance(1);
             logInOnTheLocksLogin("lender01", kOwnersLoginAccepted);
         }},
        {"the login's ×", false,
         [this] {
             ASSERT_TRUE(kit::testing::Driver(window()).tapButton("登录其他账户"));
             advance(1);
             tapLoginClose();
         }},
        {"a lock-out, then the login's ×", false,
         [this] {
             kit::testing::Driver driver(window());
             for (int i = 0; i < mw::UnlockViewController::kTries; ++i) {
                 ASSERT_TRUE(mw::testing::drawGesture(driver, pad(), {3, 4, 5}));
                 advance(1);
             }
             ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
             advance(1);
             tapLoginClose();
         }},
        {"忘记手势密码, then the login's ×", false,
         [this] {
             kit::testing::Driver driver(window());
             ASSERT_TRUE(driver.tapButton("忘记手势密码"));
             advance(1);
             ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
             advance(1);
             tapLoginClose();
         }},
        {"another account logs in", false,
         [this] {
             ASSERT_TRUE(kit::testing::Driver(window()).tapButton("登录其他账户"));
             advance(1);
             logInOnTheLocksLogin("lender02", kOtherAccepted);
         }},
        {"a registration signs a new account in, then the login's ×", false,
         [this] {
             kit::testing::Driver driver(window());
             ASSERT_TRUE(driver.tapButton("登录其他账户"));
             advance(1);
             ASSERT_TRUE(driver.tapButton("注册")) << driver.lastRefusal();
             advance(1);
             const auto registration = std::dynamic_pointer_cast<mw::RegistrationViewController>(
                 testing::visibleScreen(window()->rootViewController()));
             ASSERT_NE(registration, nullptr) << screenClass();
             ASSERT_TRUE(driver.type(registration->phoneWindow, "13900139000"));
             ASSERT_TRUE(driver.type(registration->passWindow, "pa55word"));
             ASSERT_TRUE(driver.type(registration->verificationPCode, "123456"));
             ASSERT_TRUE(driver.tapButton("同意用户协议并创建帐号")) << driver.lastRefusal();
             advance(1);
             ASSERT_EQ(transport->last().parameter("OPT"), "2");
             transport->respondLast(200, "text/plain", R"({"error": "-1", "msg": "注册成功"})");
             drain();
             ASSERT_EQ(transport->last().parameter("OPT"), "1");
             transport->respondLast(200, "text/plain", kOtherAccepted);
             drain();
             advance(1);
             ASSERT_EQ(screenClass(), "OtherLoginViewController");
             tapLoginClose();
         }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        reach(Lock::Return);
        ASSERT_EQ(screenClass(), "OpenLockViewController");
        // Under the lock a push comes.
        const std::size_t sentUnderTheLock = transport->count();
        send({{"kind", "push"}, {"payload", billPush()}});
        advance(1);
        EXPECT_EQ(transport->count(), sentUnderTheLock);

        end.walk();
        if (HasFatalFailure()) return;
        drain();
        advance(1);
        EXPECT_FALSE(kit::ScreenLock::shared().isEngaged()) << screenClass();
        const std::string drawn = ScreenState::capture().dump();
        EXPECT_EQ(drawn.find("账单提醒"), std::string::npos);
        EXPECT_EQ(answered, 0);
        if (end.owners) {
            EXPECT_EQ(screenClass(), "WithdrawalViewController");
            EXPECT_TRUE(question->isVisible());
            EXPECT_TRUE(sheet->isVisible());
        } else {
            EXPECT_NE(screenClass(), "WithdrawalViewController");
            EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
            EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
            EXPECT_FALSE(question->isHeld());
            EXPECT_FALSE(sheet->isHeld());
            EXPECT_EQ(drawn.find("WithdrawalViewController"), std::string::npos);
            EXPECT_EQ(drawn.find("确定要删除此信息吗"), std::string::npos);
            const auto tabs = mw::TabViewController::shareTableView();
            EXPECT_EQ(tabs->presentedViewController(), nullptr);
            for (const auto& tab : tabs->viewControllers()) {
                const auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(tab);
                ASSERT_NE(navigation, nullptr);
                EXPECT_EQ(navigation->viewControllers().size(), 1u);
            }
            for (std::size_t index = sentUnderTheLock; index < transport->count(); ++index) {
                EXPECT_NE(transport->request(index).parameter("userId"), "10086")
                    << transport->request(index).address;
                EXPECT_NE(transport->request(index).parameter("OPT"), "145");
            }
        }
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        session.reset();
        sessionButton.reset();
        sessionPictures.clear();
    }
}

}  // namespace
}  // namespace lock_routes_test
}  // namespace frontend

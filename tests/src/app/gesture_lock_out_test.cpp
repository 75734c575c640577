#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/other_login_view_controller.h"
#include "signin/unlock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "start_up_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace gesture_lock_out_test {
namespace {

using Tags = std::vector<int>;

// The stored gesture, a "Z" across the pad, and a drawing that is not it.
const Tags kGesture{0, 1, 2, 4, 6, 7, 8};
const Tags kWrong{3, 4, 5};

// The client as its user meets it: launched on the unlock with a remembered
// login and gesture code, taken to the background and back, restarted.
class GestureLockOutTest : public testing::StartUpTest {
  protected:
    GestureLockOutTest() {
        rememberLaunched();
        rememberLockedLogin();
    }

    // A login and a gesture code remembered: the client starts on the unlock.
    void rememberLockedLogin() {
        defaults->setDefaultUserName("lender01");
        defaults->setDefaultAccount("13800138000");
        // -K is "hQ3tVn8s", the first 8 bytes of the settings' cipherKey:
        // printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
        defaults->setDefaultUserPassword("1614EE6507EC5AB7F3818D315994F026");
        rememberGesture();
    }
    void rememberGesture() { defaults->setGesturesPasswordWithAccount("lender01", "0,1,2,4,6,7,8"); }
    void tryFiveTimesAcross(const std::function<void()>& wayBack);

    void start() {
        launch();
        advance(1);
    }
    // The process ends and starts again: only what is on disk is left.
    void restart() {
        app.reset();
        TabViewController::resetShared();
        kit::UserDefaults::standard().reload();
        start();
    }
    void outAndBack() {
        app.enterBackground();
        app.becomeActive();
        advance(1);
    }

    // The window's root and the screens presented over it, in order, each
    // read through its navigation container.
    std::vector<std::shared_ptr<kit::ViewController>> chain() const {
        std::vector<std::shared_ptr<kit::ViewController>> screens;
        for (auto screen = root(); screen; screen = screen->presentedViewController()) {
            auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(screen);
            screens.push_back(navigation && !navigation->viewControllers().empty()
                                  ? navigation->viewControllers().front()
                                  : screen);
        }
        return screens;
    }
    std::vector<std::shared_ptr<UnlockViewController>> unlocks() const {
        std::vector<std::shared_ptr<UnlockViewController>> found;
        for (const auto& screen : chain()) {
            if (auto unlock = std::dynamic_pointer_cast<UnlockViewController>(screen))
                found.push_back(unlock);
        }
        return found;
    }
    std::shared_ptr<UnlockViewController> shownUnlock() const {
        return std::dynamic_pointer_cast<UnlockViewController>(topScreen());
    }
    [[nodiscard]] bool drawWrong() {
        auto unlock = shownUnlock();
        return unlock && testing::drawGesture(driver, unlock->lockView, kWrong);
    }
    [[nodiscard]] bool closeLogin() {
        auto login = std::dynamic_pointer_cast<OtherLoginViewController>(topScreen());
        if (!login) return false;
        const auto close = login->navigationController()->navigationBar()->rightItemViews();
        return close.size() == 1 && driver.tap(close.front());
    }

    void expectLoginCleared() {
        EXPECT_EQ(defaults->getDefaultAccount(), "");
        EXPECT_EQ(defaults->getDefaultUserPassword(), std::nullopt);
        EXPECT_FALSE(defaults->hasGesturesPassword());
        EXPECT_FALSE(defaults->isGestureUnlockOffered());
        EXPECT_EQ(delegate->userInfo, nullptr);
    }

    kit::testing::Driver driver;
};

// Three wrong drawings on the unlock at launch, the way back to an unlock,
// then two more: the second of them is the fifth, whatever lay between.
void GestureLockOutTest::tryFiveTimesAcross(const std::function<void()>& wayBack) {
    restart();
    ASSERT_NE(shownUnlock(), nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(drawWrong()) << driver.lastRefusal();

    wayBack();
    auto unlock = shownUnlock();
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlocks().size(), 1u);
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), 3);
    // The screen says so before the next drawing.
    EXPECT_NE(driver.findByText("密码错误还可以尝试2次"), nullptr);

    ASSERT_TRUE(drawWrong());
    EXPECT_EQ(driver.topAlert(), nullptr);
    ASSERT_TRUE(drawWrong());
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "已经超过限定次数，请通过忘记手势密码重新设置！");
    expectLoginCleared();
    EXPECT_EQ(defaults->getDefaultUserName(), "lender01");

    // The login the alert opens is the only way on; no trip out brings
    // another unlock with fresh tries, nor stacks one more screen.
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<OtherLoginViewController>(topScreen()), nullptr);
    const auto screens = chain();
    for (int round = 0; round < 3; ++round) outAndBack();
    EXPECT_TRUE(chain() == screens) << "the presented screens went from " << screens.size() << " to "
                                    << chain().size();
    EXPECT_EQ(unlocks().size(), 1u);
    EXPECT_FALSE(unlock->lockView->userInteractionEnabled);

    // Nor does a restart: the client opens without an unlock.
    restart();
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
    EXPECT_TRUE(unlocks().empty());
    outAndBack();
    EXPECT_TRUE(unlocks().empty());
}

TEST_F(GestureLockOutTest, TheTriesCarryOnWhicheverWayTheUnlockComesBackAndTheLimitClearsTheLogin) {
    struct Way {
        const char* name;
        // From the unlock the user has drawn on to the one they meet next.
        std::function<void()> back;
    };
    const Way ways[] = {
        {"background and foreground", [&] { outAndBack(); }},
        {"a new launch", [&] { restart(); }},
        {"the lock-screen login closed",
         [&] {
             ASSERT_TRUE(driver.tapButton("登录其他账户"));
             advance(1);
             // No unlock comes over the login it opened.
             outAndBack();
             ASSERT_NE(std::dynamic_pointer_cast<OtherLoginViewController>(topScreen()), nullptr);
             ASSERT_EQ(unlocks().size(), 1u);
             ASSERT_TRUE(closeLogin());
             advance(1);
             ASSERT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
             outAndBack();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        rememberLockedLogin();
        tryFiveTimesAcross(way.back);
    }
}

TEST_F(GestureLockOutTest, AtTheLimitOnReturnTheUserIsLoggedOutAndClosingTheLoginKeepsThemOut) {
    defaults->setGesturesPasswordWithAccount(std::nullopt, std::nullopt);
    start();
    auto user = kit::make<UserInfo>();
    user->userId = "1024";
    delegate->userInfo = user;
    rememberGesture();
    outAndBack();
    ASSERT_NE(shownUnlock(), nullptr);

    for (int i = 0; i < 5; ++i) ASSERT_TRUE(drawWrong());
    expectLoginCleared();
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    advance(1);
    ASSERT_TRUE(closeLogin());
    advance(1);
    EXPECT_EQ(delegate->userInfo, nullptr);
    EXPECT_TRUE(unlocks().empty());
    outAndBack();
    EXPECT_TRUE(unlocks().empty());
}

TEST_F(GestureLockOutTest, TheCorrectGestureStartsTheCountAgain) {
    start();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(drawWrong());
    ASSERT_TRUE(testing::drawGesture(driver, shownUnlock()->lockView, kGesture));
    restart();
    ASSERT_NE(shownUnlock(), nullptr);
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), 0);
    EXPECT_EQ(driver.findByText("密码错误还可以尝试1次"), nullptr);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(drawWrong());
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_TRUE(defaults->isGestureUnlockOffered());
}

// A store that cannot be written (a full disk, which whoever holds the
// phone can bring about) counts no try: no drawing is judged, the right one
// included, and the first locks out as the limit does.
TEST_F(GestureLockOutTest, WhenTheCountCannotBeWrittenNoDrawingIsJudged) {
    start();
    ASSERT_NE(shownUnlock(), nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(drawWrong()) << driver.lastRefusal();
    // Something that is not a file stands where the secure store's items go.
    const auto path = kit::SecureStore::standard().itemsPath();
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "blocker");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "on the unlock at launch" : "on the unlock after a trip out");
        const auto unlock = shownUnlock();
        if (round == 1 && !unlock) break;
        ASSERT_NE(unlock, nullptr);
        ASSERT_TRUE(testing::drawGesture(driver, unlock->lockView, kGesture)) << driver.lastRefusal();
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr) << "the right gesture was judged with no try counted";
        EXPECT_EQ(alert->message, "已经超过限定次数，请通过忘记手势密码重新设置！");
        EXPECT_EQ(delegate->userInfo, nullptr);
        EXPECT_FALSE(unlock->lockView->userInteractionEnabled);
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        advance(1);
        outAndBack();
    }
}

// Whoever can write the application's files can edit the preferences and put
// back a copy of the store taken earlier; neither gives tries back nor brings
// back a login the lock-out cleared.
TEST_F(GestureLockOutTest, NeitherThePreferencesNorAnOlderStorePutBackUndoTheCount) {
    const auto items = kit::SecureStore::standard().itemsPath();
    auto& preferences = kit::UserDefaults::standard();
    struct Case {
        const char* what;
        int wrong;
        std::function<void(const std::string& before)> tamper;
    };
    const Case cases[] = {
        {"the count removed from the preferences", 3,
         [&](const std::string&) { preferences.remove("GestureFailures"); }},
        {"the count set to none in the preferences", 3,
         [&](const std::string&) { ASSERT_TRUE(preferences.setInteger("GestureFailures", 0)); }},
        {"the store from before the wrong drawings put back", 3,
         [&](const std::string& before) {
             ASSERT_TRUE(kit::files::writeFile(items, before, kit::files::kOwnerOnly));
         }},
        {"the store from before a lock-out put back", 5,
         [&](const std::string& before) {
             ASSERT_TRUE(kit::files::writeFile(items, before, kit::files::kOwnerOnly));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rememberLockedLogin();
        restart();
        ASSERT_NE(shownUnlock(), nullptr);
        const std::string before = kit::files::readFile(items).value_or("");
        for (int i = 0; i < c.wrong; ++i) ASSERT_TRUE(drawWrong()) << driver.lastRefusal();
        c.tamper(before);
        restart();
        // Either the tries already spent, or no unlock at all.
        if (const auto unlock = shownUnlock()) {
            EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), c.wrong);
        } else {
            EXPECT_FALSE(defaults->isGestureUnlockOffered());
            EXPECT_FALSE(defaults->gesturesPasswordMatches("0,1,2,4,6,7,8"));
        }
        if (c.wrong == 5) {
            EXPECT_EQ(defaults->getDefaultUserPassword(), std::nullopt);
        }
        if (driver.topAlert()) {
            ASSERT_TRUE(driver.tapAlertButton("确定"));
        }
    }
}

}  // namespace
}  // namespace gesture_lock_out_test
}  // namespace mw

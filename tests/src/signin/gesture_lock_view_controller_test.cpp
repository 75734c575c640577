/*
 * Drives the unlock screen in its two roles. As the window's root it judges a drawing and, if it
 * is correct, logs in again with the remembered login; with isModify set it is the check that
 * leads to the gesture change and sends nothing. Wrong drawings add to a failure count kept in the
 * settings, and the fifth locks the pad and clears the login. A drawing is judged off the touch
 * and the login waits for a 0.25 s move, so a test has to run the loop and advance the time before
 * it can answer a request.
 */
#include "signin/gesture_lock_view_controller.h"

#include <gtest/gtest.h>

#include "kit/net/reachability.h"
#include "kit/ui/alert_view.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/main_screen.h"
#include "signin/change_gestures_password_view_controller.h"
#include "src/signin/unlock_fixture.h"

namespace mw {
namespace gesture_lock_view_controller_test {
namespace {

using testing::drawGesture;
using testing::Text;

// The unlock as the application starts on it: the window's root.
class LaunchUnlockTest : public testing::UnlockTest {
  protected:
    LaunchUnlockTest() {
        window->setRootViewController(lock);
        window->makeKeyAndVisible();
        drain();
    }

    // The result tells whether the pad took the stroke. A wrong drawing still returns true; a
    // locked pad returns false.
    [[nodiscard]] bool draw(const testing::Tags& tags) { return drawGesture(driver, lock->lockView, tags); }
    // The correct drawing and the 0.25 s move of the avatar: the login is sent.
    void unlock() {
        ASSERT_TRUE(draw(kGesture));
        advance(0.25);
    }
    // Collects the labels on the view other than the name, so a size of 1 also proves that an
    // earlier countdown line was not left beside the new one.
    std::vector<std::shared_ptr<kit::Label>> countdownLines() {
        std::vector<std::shared_ptr<kit::Label>> lines;
        for (const auto& label : labelsOn(lock->view())) {
            if (label != lock->nameLabel) lines.push_back(label);
        }
        return lines;
    }

    // Some tests put a new screen here; draw and countdownLines read the member on each call and
    // so follow the change.
    std::shared_ptr<GestureLockViewController> lock = kit::make<GestureLockViewController>();
};

TEST_F(LaunchUnlockTest, TheScreenShowsTheRememberedUserThePadAndBothButtons) {
    const kit::Size size = lock->view()->frame().size;
    // The name label takes the width of the main screen, while the other frames below are worked
    // out from the view's own size.
    const double width = mainScreenSize().width;

    EXPECT_EQ(lock->headView->frame(), kit::Rect(size.width / 2 - 37.5, 65, 75, 75));
    // Half of the 75 point side, which turns the square picture into a circle.
    EXPECT_EQ(lock->headView->layer.cornerRadius, 37.5);
    EXPECT_FALSE(lock->headView->userInteractionEnabled);
    const auto avatar = kit::ImageLoader::record(*lock->headView);
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->url, kAvatar);
    EXPECT_EQ(avatar->placeholder, Text("default_head"));

    EXPECT_EQ(lock->nameLabel->text(), "欢迎回来, lender01");
    EXPECT_EQ(lock->nameLabel->tag, 110);
    EXPECT_EQ(lock->nameLabel->frame(), kit::Rect(0, 140, width, 30));
    EXPECT_EQ(lock->nameLabel->font(), kit::Font::systemFont(15));

    auto forget = driver.findButton("忘记手势密码");
    ASSERT_NE(forget, nullptr);
    EXPECT_EQ(forget->frame(), kit::Rect(15, size.height - 40, 100, 15));
    EXPECT_EQ(forget->currentTitleColor(), kit::Color::rgb(50, 50, 50));
    auto other = driver.findButton("登录其他账户");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->frame(), kit::Rect(size.width - 120, size.height - 40, 100, 15));
    // The back button belongs to the check before a gesture change; as the window's root the
    // screen has nowhere to go back to.
    EXPECT_EQ(driver.findButton("返回"), nullptr);

    EXPECT_EQ(lock->lockView->frame(), kit::Rect(0, -70, size.width, size.height));
    // The pad lies on top of everything else. It is as tall as the view but moved up by 70, so it
    // ends at height - 70, above the two buttons that begin at height - 40 and stay within reach.
    EXPECT_EQ(lock->view()->subviews().back(), lock->lockView);
    EXPECT_EQ(lock->view()->backgroundColor, kit::Color::whiteColor());
}

TEST_F(LaunchUnlockTest, WrongDrawingsCountDownOnOneShakingLineThenTheFifthLocksThePadAndClearsTheLogin) {
    // Any drawing other than the stored one counts, short ones and the stored
    // nodes in another order included.
    const testing::Tags wrong[] = {{4}, {0, 1, 2, 4, 6, 7}, {8, 7, 6, 4, 2, 1, 0}, {3, 4, 5, 8}};
    const double width = lock->view()->frame().width();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(draw(wrong[i]));
        // The tries left and the stored failures add up to five: after the first wrong drawing 4
        // and 1, after the fourth 1 and 4.
        const int left = 4 - i;
        const auto lines = countdownLines();
        ASSERT_EQ(lines.size(), 1u) << i;
        EXPECT_EQ(lines[0]->text(), "密码错误还可以尝试" + std::to_string(left) + "次");
        // The tag of the line carries the number of tries left, the same as its text.
        EXPECT_EQ(lines[0]->tag, left);
        EXPECT_EQ(lines[0]->frame(), kit::Rect(width / 2 - 90, 170, 180, 30));
        EXPECT_EQ(lines[0]->animations().size(), 1u);
        EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), i + 1);
        // Lets the shake end, so that the single animation found in the next round belongs to the
        // next drawing.
        advance(1);
    }
    EXPECT_EQ(driver.topAlert(), nullptr);

    ASSERT_TRUE(draw({0, 1}));
    expectLockedOut();
    // A plain "update" here means that it came without a user; after a login the same helper
    // reports "update:lender01_server".
    EXPECT_EQ(posted({"update", "exitSuccess"}), (std::vector<std::string>{"update", "exitSuccess"}));
    EXPECT_TRUE(countdownLines().empty());
    EXPECT_EQ(lock->nameLabel->superview(), lock->view());
    EXPECT_FALSE(lock->lockView->userInteractionEnabled);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "已经超过限定次数，请通过忘记手势密码重新设置！");
    EXPECT_EQ(alert->tag, 1);

    // Locked for good: not even the stored gesture gets through.
    EXPECT_FALSE(draw(kGesture));
    // The lockout sends nothing, and neither does the correct drawing tried after it.
    EXPECT_EQ(transport->count(), 0u);

    ASSERT_TRUE(driver.tapAlertButton("确定"));
    auto login = otherLoginOver(lock);
    ASSERT_NE(login, nullptr);
    // In these tests 2 goes with a login that was cleared and 1 with one that is still remembered.
    // The container differs as well: here it is animated and not a BaseNavigationVC.
    EXPECT_EQ(login->forgetTag, 2);
    EXPECT_TRUE(lock->presentedViewController()->presentedAnimated());
    EXPECT_EQ(std::dynamic_pointer_cast<BaseNavigationVC>(lock->presentedViewController()), nullptr);
    // Checked once more, since closing the alert and opening the login must not undo the lockout.
    expectLockedOut();
}

// The failures are kept in the settings and not in the screen, so making a new screen does not
// give the user five fresh tries.
TEST_F(LaunchUnlockTest, ANewScreenGoesOnFromTheTriesTheLastOneLeft) {
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(draw({4, 5}));
    lock = kit::make<GestureLockViewController>();
    window->setRootViewController(lock);
    drain();
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), 2);
    // Shown at once, still: the shake is for a drawing just made.
    const auto lines = countdownLines();
    ASSERT_EQ(lines.size(), 1u);
    // Five tries less the two failures already stored.
    EXPECT_EQ(lines[0]->text(), "密码错误还可以尝试3次");
    EXPECT_EQ(lines[0]->tag, 3);
    EXPECT_TRUE(lines[0]->animations().empty());

    // These are the third and fourth failures, which do not lock yet; the next drawing is the
    // fifth.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(draw({4, 5}));
    EXPECT_EQ(driver.topAlert(), nullptr);
    ASSERT_TRUE(draw({4, 5}));
    EXPECT_NE(driver.topAlert(), nullptr);
    expectLockedOut();
}

TEST_F(LaunchUnlockTest, ACorrectDrawingMovesTheAvatarThenLogsInAgainWithTheRememberedLogin) {
    // Three failures come first, so that the count of 0 below shows a real reset.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(draw({4, 5}));
    ASSERT_TRUE(draw(kGesture));

    // The wrong drawings before it no longer count against the code.
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getGestureFailures(), 0);
    EXPECT_TRUE(labelsOn(lock->view()).empty());
    EXPECT_TRUE(lock->lockView->hidden);
    EXPECT_TRUE(lock->nameLabel->hidden);
    const kit::Rect bounds = lock->view()->bounds();
    // The centre already has its final value although the move still has 0.25 s to run.
    EXPECT_EQ(lock->headView->center(), (kit::Point{bounds.width() / 2, bounds.height() / 2}));

    // The request waits for the end of the move.
    advance(0.2);
    EXPECT_EQ(transport->count(), 0u);
    // 0.2 s and 0.05 s make up the 0.25 s of the move, and the request goes out at its end.
    advance(0.05);
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("1"));
    EXPECT_EQ(sent.parameter("name"), Text(kAccount));
    EXPECT_EQ(sent.parameter("pwd"), Text(storedPassword));
    EXPECT_EQ(sent.parameter("deviceType"), Text("2"));
    EXPECT_EQ(sent.parameter("body"), Text(""));

    answer(kAccepted);
    auto container = std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
    ASSERT_NE(app->userInfo, nullptr);
    EXPECT_EQ(app->userInfo->userName, Text("lender01_server"));
    EXPECT_EQ(app->userInfo->deviceType, std::nullopt);
    EXPECT_EQ(posted({"update", "loginSuccess"}),
              (std::vector<std::string>{"update:lender01_server", "loginSuccess"}));
    // The login changes the user in memory and leaves the remembered login as it was.
    expectLoginStillRemembered();
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(LaunchUnlockTest, AFailedLoginShowsWhyAndOpensTheOtherAccountLogin) {
    // An empty fail stands for the offline case and also switches the network off below. A delay
    // of 0 means that the login has to be open without any time passing.
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* banner;
        double delay;
    };
    const Case cases[] = {
        {"refused", [&] { answer(R"({"error":"3","msg":"密码错误"})"); }, "密码错误", 0.6},
        {"transport",
         [&] {
             // Unlike a refusal, a transport failure opens the login at once, but on this screen
             // it does show a banner.
             transport->failLast(kit::Error::timedOut());
             drain();
         },
         "网络异常", 0},
        // Offline before the move ends: nothing is sent.
        {"offline", nullptr, "无可用网络", 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a screen of its own, as the one before has its pad hidden and a login
        // presented over it.
        lock = kit::make<GestureLockViewController>();
        window->setRootViewController(lock);
        drain();
        // The transport keeps the requests of earlier cases, so the checks count from here.
        const std::size_t sentBefore = transport->count();
        ASSERT_TRUE(draw(kGesture));
        // Switched between the drawing and the end of the move, so the offline case shows that the
        // network is looked at when the login is due and not when the gesture is drawn.
        kit::Reachability::setNetworkAvailable(c.fail != nullptr);
        advance(0.25);
        if (c.fail) {
            ASSERT_EQ(transport->count(), sentBefore + 1);
            c.fail();
        } else {
            EXPECT_EQ(transport->count(), sentBefore);
        }
        // Restored before the checks, so the next case can send again.
        kit::Reachability::setNetworkAvailable(true);

        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible);
        EXPECT_EQ(banner.kind, kit::BannerKind::Error);
        EXPECT_EQ(banner.text, c.banner);
        if (c.delay > 0) {
            EXPECT_EQ(lock->presentedViewController(), nullptr);
            // For a delay of 0.6 s this stops at 0.59 s, and the last 0.01 s then opens the login.
            advance(c.delay - 0.01);
            EXPECT_EQ(lock->presentedViewController(), nullptr);
            advance(0.01);
        }
        auto login = otherLoginOver(lock);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->forgetTag, 1);
        EXPECT_NE(std::dynamic_pointer_cast<BaseNavigationVC>(lock->presentedViewController()), nullptr);
        EXPECT_FALSE(lock->presentedViewController()->presentedAnimated());
        EXPECT_EQ(app->userInfo, nullptr);
        EXPECT_TRUE(posted({"update", "loginSuccess"}).empty());
        expectLoginStillRemembered();
        // Gives the banner and the timers of this case time to run out before the next case looks
        // at its own.
        advance(5);
    }
}

TEST_F(LaunchUnlockTest, ALoginCancelledByLeavingTheScreenShowsAndOpensNothing) {
    unlock();
    ASSERT_EQ(transport->count(), 1u);
    // Taking the root away makes the screen leave the window. The fixture still holds it, so it
    // can be asked afterwards what it presented.
    window->setRootViewController(kit::make<kit::ViewController>());
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    // Longer than the 0.6 s delay after a refused login, so a login opened late would be noticed.
    advance(1);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(lock->presentedViewController(), nullptr);
    EXPECT_EQ(app->userInfo, nullptr);
}

TEST_F(LaunchUnlockTest, AnotherAccountCancelsTheLoginUnderWayAndClearsNothing) {
    // First without a request under way: the button alone opens the login and keeps everything
    // remembered.
    ASSERT_TRUE(driver.tapButton("登录其他账户"));
    auto login = otherLoginOver(lock);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->forgetTag, 1);
    EXPECT_NE(std::dynamic_pointer_cast<BaseNavigationVC>(lock->presentedViewController()), nullptr);
    EXPECT_FALSE(lock->presentedViewController()->presentedAnimated());
    expectLoginStillRemembered();

    // A login under way is cancelled, silently.
    lock->dismissViewController(false);
    drain();
    // The same screen can still unlock after the login over it was closed. This time a request is
    // waiting when the button is tapped.
    unlock();
    ASSERT_EQ(transport->count(), 1u);
    ASSERT_TRUE(driver.tapButton("登录其他账户"));
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_NE(otherLoginOver(lock), nullptr);
}

TEST_F(LaunchUnlockTest, AForgottenGestureWipesTheRememberedLoginOnlyWhenConfirmed) {
    // A user is set so that the cancelled alert can be shown to leave it in place.
    app->userInfo = kit::make<UserInfo>();
    ASSERT_TRUE(driver.tapButton("忘记手势密码"));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "是否清空当前用户信息？");
    // Tells this question apart from the lockout alert, whose tag is 1.
    EXPECT_EQ(alert->tag, 2);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    expectLoginStillRemembered();
    EXPECT_NE(app->userInfo, nullptr);
    EXPECT_EQ(lock->presentedViewController(), nullptr);
    EXPECT_TRUE(posted({"update"}).empty());

    ASSERT_TRUE(driver.tapButton("忘记手势密码"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    expectLoginForgotten();
    auto login = otherLoginOver(lock);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->forgetTag, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<BaseNavigationVC>(lock->presentedViewController()), nullptr);
    EXPECT_TRUE(lock->presentedViewController()->presentedAnimated());
    // Both names are asked for but only "update" came: forgetting the gesture does not post
    // "exitSuccess" as the lockout does.
    EXPECT_EQ(posted({"update", "exitSuccess"}), (std::vector<std::string>{"update"}));
}

// The check of a drawing derives a key and writes the sealed count: the touch
// only hands it off the main loop, and the pad takes nothing more until the
// outcome is back and shown.
TEST_F(LaunchUnlockTest, ADrawingIsJudgedOffTheTouchAndThePadWaitsForItsOutcome) {
    struct Case {
        const char* name;
        testing::Tags drawing;
        bool correct;
    };
    // Both drawings go to the same screen, the wrong one first, so the correct one starts from one
    // failure and its reset to 0 can be seen.
    for (const Case& c : {Case{"wrong", {3, 4, 5, 8}, false}, Case{"correct", kGesture, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<kit::Point> points;
        for (const int tag : c.drawing) points.push_back(testing::nodeCentre(*lock->lockView, tag));
        const int failures = settings->getGestureFailures();
        const std::size_t lines = countdownLines().size();
        // The bare stroke is used instead of draw, because running the loop has to be a separate
        // step here.
        ASSERT_TRUE(driver.stroke(lock->lockView, points)) << driver.lastRefusal();

        // Nothing has changed yet: the count, the lines and the pad are as before the touch,
        // although the stroke is complete.
        EXPECT_EQ(settings->getGestureFailures(), failures);
        EXPECT_EQ(countdownLines().size(), lines);
        EXPECT_FALSE(lock->lockView->hidden);
        // The same stroke is refused while the first is being judged, so one drawing cannot be
        // counted twice.
        EXPECT_FALSE(driver.stroke(lock->lockView, points));

        drain();
        if (c.correct) {
            EXPECT_TRUE(lock->lockView->hidden);
            EXPECT_EQ(settings->getGestureFailures(), 0);
        } else {
            ASSERT_EQ(countdownLines().size(), 1u);
            EXPECT_EQ(countdownLines()[0]->text(), "密码错误还可以尝试4次");
            EXPECT_EQ(settings->getGestureFailures(), 1);
            // After a wrong drawing the pad takes touches again, since tries are left.
            EXPECT_TRUE(lock->lockView->userInteractionEnabled);
        }
    }
}

TEST_F(LaunchUnlockTest, ALoginForgottenWhileADrawingIsJudgedIsNotLoggedInAgain) {
    std::vector<kit::Point> points;
    for (const int tag : kGesture) points.push_back(testing::nodeCentre(*lock->lockView, tag));
    // No drain follows, so the correct drawing is still being judged when the login is wiped.
    ASSERT_TRUE(driver.stroke(lock->lockView, points)) << driver.lastRefusal();
    ASSERT_TRUE(driver.tapButton("忘记手势密码"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));

    // Enough for the outcome to come back and for the 0.25 s move to pass, so a login that was
    // still started would be sent by now.
    advance(1);
    expectLoginForgotten();
    EXPECT_EQ(transport->count(), 0u);
    // The late outcome is dropped as a whole: the pad is not even hidden, as it would be after a
    // correct drawing.
    EXPECT_FALSE(lock->lockView->hidden);
    EXPECT_NE(otherLoginOver(lock), nullptr);
}

// The security centre's check before a gesture change: pushed on its container.
class GestureCheckTest : public testing::UnlockTest {
  protected:
    GestureCheckTest() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Set before the push, so that the flag already holds when the screen is shown.
        lock->isModify = true;
        navigation->pushViewController(lock, true);
        advance(kit::ViewController::transitionDuration);
    }

    // Has to stay above navigation: members are built in the order they are declared, and the
    // container takes this one as its root.
    std::shared_ptr<kit::ViewController> centre = kit::make<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> navigation = kit::make<BaseNavigationVC>(centre);
    std::shared_ptr<GestureLockViewController> lock = kit::make<GestureLockViewController>();
};

TEST_F(GestureCheckTest, ABackButtonInPlaceOfAnotherAccountAndTheBarHiddenWhileShown) {
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(driver.findButton("登录其他账户"), nullptr);
    // The button is not merely hidden in this role, it is not there at all.
    EXPECT_EQ(lock->otherBtn, nullptr);
    auto back = driver.findButton("返回");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame().origin, (kit::Point{15, 30}));
    EXPECT_EQ(back->frame().height(), 17);
    // The width follows the content, so only a lower bound is checked.
    EXPECT_GT(back->frame().width(), 15);
    EXPECT_EQ(back->currentTitleColor(), kit::Color::rgb(215, 0, 41));
    EXPECT_EQ(back->titleColorForState(kit::ControlState::Highlighted), kit::Color::rgb(255, 0, 0));
    EXPECT_EQ(back->currentImage()->name(), "nav_back");

    ASSERT_TRUE(driver.tap(back));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), centre);
    // The screen hides the bar only for itself; the controller below gets it back.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(GestureCheckTest, ACorrectDrawingOpensTheChangeAndSendsNothing) {
    // A wrong drawing first puts up a countdown line, whose removal is checked further down.
    ASSERT_TRUE(drawGesture(driver, lock->lockView, {1, 2}));
    ASSERT_TRUE(drawGesture(driver, lock->lockView, kGesture));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(
        std::dynamic_pointer_cast<ChangeGesturesPasswordViewController>(navigation->topViewController()),
        nullptr);
    EXPECT_TRUE(labelsOn(lock->view()).empty());
    // Far longer than the 0.25 s after which the launch unlock sends its login, so a request made
    // by mistake would show.
    advance(5);
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(lock->presentedViewController(), nullptr);
}

TEST_F(GestureCheckTest, WithoutAStoredCodeNoDrawingIsCorrect) {
    settings->removeGesturesPasswordWithAccount(kUserName);
    // With nothing stored even the former code counts as wrong. These four and the different
    // drawing after them make five failures, which lock the pad.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(drawGesture(driver, lock->lockView, kGesture));
    ASSERT_TRUE(drawGesture(driver, lock->lockView, {0, 3, 6, 7}));
    EXPECT_FALSE(lock->lockView->userInteractionEnabled);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(navigation->topViewController(), lock);
    EXPECT_EQ(transport->count(), 0u);
}

}  // namespace
}  // namespace gesture_lock_view_controller_test
}  // namespace mw

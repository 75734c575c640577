/*
 * Drives the two gesture setup screens, one used after a password login and one after a lock
 * screen login, from the first drawing to the main container. Most tests loop over both through a
 * table of factories, open each in a fresh window, draw on its pad and then read the message line,
 * the stored code and the window's root controller. A drawing of four nodes or more is held until
 * a second one confirms it; a match is stored and the main container takes over the window.
 * Settings, application and notification log are shared, so loops reset what an earlier round left
 * behind.
 */
#include "signin/gesture_setup_view_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/other_frist_lock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace mw {
namespace gesture_setup_view_controller_test {
namespace {

using testing::drawGesture;

// Compared character for character with the message line. In order: draw once more to confirm,
// connect at least four points and try again, set the code anew.
constexpr const char* kDrawAgain = "请再绘制一遍确认手势密码";
constexpr const char* kTooShort = "至少连接4个点，请重新输入!";
constexpr const char* kStartOver = "请重新设置手势密码！";

// A factory rather than an instance, because every opening needs a controller with no drawing held
// from before.
struct SetupScreen {
    const char* name;
    std::function<std::shared_ptr<GestureSetupViewController>()> make;
    // True for the screen that posts "update" after a match. The reappearing test also uses it to
    // pick the screen that forgets its first drawing, so the two traits are tied together here.
    bool announcesUpdate;
};

const SetupScreen kScreens[] = {
    {"FristGestureLockViewController", [] { return kit::make<FristGestureLockViewController>(); }, false},
    {"OtherFristLockViewController", [] { return kit::make<OtherFristLockViewController>(); }, true},
};

// A setup screen pushed onto a login's navigation container in the key
// window, after a login that left "alice" as the current and remembered user.
class GestureSetupTest : public kit::testing::TestCase {
  protected:
    // The body runs after the members below are built, so app and settings already exist. The
    // shared application is reset before it gets this test's delegate.
    GestureSetupTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::ImageLoader::reset();
        auto user = kit::make<UserInfo>();
        user->userName = "alice";
        app->userInfo = user;
        settings->setDefaultUserName("alice");
        settings->setDefaultHeaderImageUrl("http://server.test/upload/h/7.png");
    }
    // Runs before the members are destroyed, so the shared application is reset while app still
    // exists.
    ~GestureSetupTest() override {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
    }

    // Builds window, navigation container and screen anew, so a test can call it repeatedly. The
    // screen size is set before the window is made, since the window is given no frame of its own.
    void open(const std::shared_ptr<GestureSetupViewController>& setup, kit::Size screen = {320, 568}) {
        kit::Application::shared().setMainScreenSize(screen);
        window = kit::make<kit::Window>();
        navigation = kit::make<kit::NavigationController>(login);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen_ = setup;
        navigation->pushViewController(setup, true);
        // Lets the animated push finish before a test touches the screen.
        advance(kit::ViewController::transitionDuration);
    }

    // Drains the main loop after the stroke, so the checks that follow see the final state,
    // including work done off the loop. The result is false when the stroke was refused.
    [[nodiscard]] bool draw(const std::vector<int>& tags) {
        return drawGesture(driver, screen_->lockView, tags);
    }
    std::string message() const { return screen_->againLabel->text(); }
    // True while an animation is still on the label. Tests call advance(1) after a shake so that
    // it cannot be mistaken for one set off by the next drawing.
    bool messageShakes() const { return !screen_->againLabel->animations().empty(); }
    // Counts over the whole log since it was last cleared, so a caller looping over screens has to
    // clear it each round.
    int updatesPosted() const {
        int count = 0;
        for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
            if (note.name == "update") {
                // EXPECT works in a function that returns a value; ASSERT would not compile here,
                // as it returns without one.
                EXPECT_FALSE(note.object.has_value());
                ++count;
            }
        }
        return count;
    }
    // The same window object is kept and its root replaced: the cast gives null while the
    // navigation container is still the root.
    bool mainContainerIsRoot() const {
        return std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController()) != nullptr;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    std::shared_ptr<kit::ViewController> login = kit::make<kit::ViewController>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<GestureSetupViewController> screen_;
    // Built without a view, because open() makes a new window each time and the one driver serves
    // them all.
    kit::testing::Driver driver;
};

TEST_F(GestureSetupTest, AsksTwiceWarnsOfShortDrawingsAndStartsOverAfterADifferentOne) {
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        open(each.make());
        EXPECT_EQ(message(), "");

        // Three nodes: warned, still waiting for the first drawing.
        ASSERT_TRUE(draw({0, 1, 2}));
        EXPECT_EQ(message(), kTooShort);
        EXPECT_TRUE(messageShakes());
        // The rule holds the first drawing as a single string, so empty means that no drawing is
        // waiting to be confirmed.
        EXPECT_TRUE(screen_->setupRule.passwordArr.empty());
        advance(1);

        ASSERT_TRUE(draw({0, 1, 2, 5}));
        EXPECT_EQ(message(), kDrawAgain);
        EXPECT_FALSE(messageShakes());

        // A too-short confirmation keeps the first drawing to confirm.
        ASSERT_TRUE(draw({8, 7}));
        EXPECT_EQ(message(), kTooShort);
        EXPECT_TRUE(messageShakes());
        EXPECT_EQ(screen_->setupRule.passwordArr, std::vector<std::string>{"0,1,2,5"});
        advance(1);

        // The same nodes in another order differ: start over.
        ASSERT_TRUE(draw({5, 2, 1, 0}));
        EXPECT_EQ(message(), kStartOver);
        EXPECT_TRUE(messageShakes());
        EXPECT_TRUE(screen_->setupRule.passwordArr.empty());
        advance(1);

        // So the next drawing is a first drawing, and the old one is gone.
        ASSERT_TRUE(draw({0, 1, 2, 5}));
        EXPECT_EQ(message(), kDrawAgain);
        EXPECT_FALSE(settings->hasGesturesPassword());
        EXPECT_EQ(navigation->topViewController(), screen_);
        EXPECT_FALSE(mainContainerIsRoot());
    }
}

TEST_F(GestureSetupTest, AMatchStoresTheCodeAndInstallsTheMainContainer) {
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        // Clears what the previous screen posted, so the count below belongs to this round.
        kit::NotificationCenter::defaultCenter().clearLog();
        // An earlier user's code is replaced: the device keeps one.
        settings->setGesturesPasswordWithAccount("bob", "0,4,8,7");
        // Hidden beforehand so that the later check proves the main container brings the status
        // bar back.
        kit::Application::shared().setStatusBarHidden(true);
        open(each.make());

        ASSERT_TRUE(draw({3, 4, 5, 8, 7}));
        // One drawing alone must not finish the setup, even a valid one.
        EXPECT_FALSE(mainContainerIsRoot());
        ASSERT_TRUE(draw({3, 4, 5, 8, 7}));

        EXPECT_TRUE(settings->gesturesPasswordMatches("3,4,5,8,7"));
        EXPECT_FALSE(settings->gesturesPasswordMatches("0,4,8,7"));
        // The code must not turn up in the plain user defaults under this key.
        EXPECT_FALSE(kit::UserDefaults::standard().has("GesturesPassword"));

        EXPECT_TRUE(mainContainerIsRoot());
        EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
        EXPECT_FALSE(kit::Application::shared().isStatusBarHidden());
        EXPECT_EQ(updatesPosted(), each.announcesUpdate ? 1 : 0);
        // Nothing else is shown: the message line stays as it was.
        EXPECT_EQ(message(), kDrawAgain);
    }
}

// The code is kept through a slow key derivation and a sealed write: the
// matching drawing hands it off the main loop, and the screen goes on once it
// is kept, its pad shut meanwhile.
TEST_F(GestureSetupTest, TheCodeIsKeptOffTheTouchAndTheScreenGoesOnOnceItIs) {
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        // The second round would otherwise start with the code stored by the first, and the check
        // for no code before the drain would fail.
        settings->removeGesturesPasswordWithAccount("alice");
        open(each.make());
        ASSERT_TRUE(draw({3, 4, 5, 8, 7}));
        std::vector<kit::Point> points;
        for (const int tag : {3, 4, 5, 8, 7}) points.push_back(testing::nodeCentre(*screen_->lockView, tag));
        // Strokes directly instead of through draw(), which would drain the loop and hide the
        // state between the lift of the finger and the finished write.
        ASSERT_TRUE(driver.stroke(screen_->lockView, points)) << driver.lastRefusal();

        // Before the loop runs, nothing is stored, the setup screen is still up and its pad
        // refuses a further stroke.
        EXPECT_FALSE(settings->hasGesturesPassword());
        EXPECT_FALSE(mainContainerIsRoot());
        EXPECT_FALSE(driver.stroke(screen_->lockView, points));

        // Runs the pending work and its answer on the main loop; only then do the stored code and
        // the main container appear.
        driver.drain();
        EXPECT_TRUE(settings->gesturesPasswordMatches("3,4,5,8,7"));
        EXPECT_TRUE(mainContainerIsRoot());
    }
}

// A store that cannot keep the code (its key folder refused, here a file in
// the folder's place) is never taken for one that did: an alert says the code
// was not set and the earlier one stands, and the person, logged in already,
// goes on with no code.
TEST_F(GestureSetupTest, ACodeTheStoreCannotKeepIsSaidSoAndNotTakenForKept) {
    // Inside the test's own keychain root. As a plain file it cannot serve as the folder for keys,
    // which makes the write fail.
    const auto refused = environment().keychainRoot() / "refused";
    ASSERT_TRUE(kit::files::writeFile(refused, "not a folder"));
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        // Removes the alert from the previous round, which topAlert() could otherwise return for
        // this screen.
        kit::AlertView::reset();
        kit::SecureStore::setKeyFolder(refused);
        open(each.make());
        ASSERT_TRUE(draw({3, 4, 5, 8, 7}));
        ASSERT_TRUE(draw({3, 4, 5, 8, 7}));
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "手势密码未能保存");
        // The title says the code could not be saved; the message has to contain the words for
        // "was not set".
        EXPECT_NE(alert->message.find("没有设置成功"), std::string::npos) << alert->message;
        EXPECT_FALSE(settings->hasGesturesPassword());
        EXPECT_TRUE(mainContainerIsRoot());
    }
}

TEST_F(GestureSetupTest, TheRedTitleLineMakesWayAtTheEndOfTheFirstDrawingOnlyAfterThePasswordLogin) {
    open(kit::make<FristGestureLockViewController>());
    // Keeps a reference to the label, so that after its removal from the screen its missing
    // superview can still be checked.
    auto title = screen_->view()->viewWithTag(103);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(title)->text(), "设置手势密码");
    // Whatever its length.
    ASSERT_TRUE(draw({0, 1}));
    EXPECT_EQ(screen_->view()->viewWithTag(103), nullptr);
    EXPECT_EQ(title->superview(), nullptr);
    EXPECT_EQ(message(), kTooShort);

    open(kit::make<OtherFristLockViewController>());
    // A valid length this time, and the title still stays: on this screen it has a place of its
    // own above the avatar.
    ASSERT_TRUE(draw({0, 1, 2, 5}));
    EXPECT_NE(driver.findByText("设置手势密码"), nullptr);
}

TEST_F(GestureSetupTest, OnlyTheSetupAfterALockScreenLoginForgetsAFirstDrawingWhenItReappears) {
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        open(each.make());
        ASSERT_TRUE(draw({0, 1, 2, 5}));
        EXPECT_TRUE(navigation->isNavigationBarHidden());

        // Covering the screen and popping back makes it appear a second time with the same
        // controller, which is where the two screens differ.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        EXPECT_FALSE(navigation->isNavigationBarHidden());
        navigation->popViewController(false);
        EXPECT_TRUE(navigation->isNavigationBarHidden());

        const bool forgets = each.announcesUpdate;
        EXPECT_EQ(screen_->setupRule.passwordArr.empty(), forgets);
        // The same drawing means two things: where the first was forgotten it is a new first
        // drawing and the setup stays; where it was kept it confirms, and the main container
        // opens.
        ASSERT_TRUE(draw({0, 1, 2, 5}));
        EXPECT_EQ(mainContainerIsRoot(), !forgets);
    }
}

TEST_F(GestureSetupTest, TheScreenOffersNoWayBackAndGreetsTheRememberedUser) {
    for (const auto& each : kScreens) {
        SCOPED_TRACE(each.name);
        open(each.make());
        EXPECT_EQ(screen_->title(), "设置手势密码");
        // An item with neither title nor custom view takes the place of the back button.
        const auto left = screen_->navigationItem()->leftBarButtonItem();
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->title, "");
        EXPECT_EQ(left->customView, nullptr);
        EXPECT_EQ(screen_->view()->backgroundColor, kit::Color::whiteColor());

        EXPECT_EQ(screen_->nameLabel->text(), "欢迎回来, alice");
        EXPECT_EQ(screen_->nameLabel->tag, 110);
        EXPECT_EQ(screen_->againLabel->tag, 100);
        const auto avatar = kit::ImageLoader::record(*screen_->headView);
        ASSERT_TRUE(avatar.has_value());
        EXPECT_EQ(avatar->url, "http://server.test/upload/h/7.png");
        EXPECT_EQ(avatar->placeholder, "default_head");
        EXPECT_FALSE(screen_->headView->userInteractionEnabled);
        EXPECT_TRUE(screen_->headView->layer.masksToBounds);
        // The pad lies above every other view.
        EXPECT_EQ(screen_->view()->subviews().back(), screen_->lockView);
    }
}

// The rows follow from one another. At height 568 the avatar ends at 60 + 75 = 135, where the
// welcome line starts; the message follows 20 points lower on the first screen and 30 on the
// other. The hint starts 70 above the bottom: 568 - 70 = 498, 480 - 70 = 410.
TEST_F(GestureSetupTest, TheLayoutsOnTallAndShortScreens) {
    struct Case {
        // Picks the entry of kScreens as well as the fonts, colours, tag and hint text expected
        // below.
        bool other;
        kit::Size screen;
        kit::Rect avatar;
        kit::Rect welcome;
        kit::Rect title;
        kit::Rect message;
        kit::Rect hint;
        kit::Rect padArea;
    };
    const Case cases[] = {
        {false,
         {320, 568},
         {122.5, 60, 75, 75},
         {0, 135, 320, 20},
         {0, 155, 320, 20},
         {0, 155, 320, 20},
         {0, 498, 320, 20},
         {48, 234, 224, 224}},
        {false,
         {320, 480},
         {122.5, 60, 70, 70},
         {0, 130, 320, 20},
         {0, 150, 320, 20},
         {0, 150, 320, 20},
         {0, 410, 320, 20},
         {53, 185, 214, 205}},
        {true,
         {320, 568},
         {122.5, 60, 75, 75},
         {0, 135, 320, 30},
         {85, 30, 150, 30},
         {0, 165, 320, 30},
         {0, 498, 320, 30},
         {48, 234, 224, 224}},
        {true,
         {320, 480},
         {122.5, 60, 70, 70},
         {0, 130, 320, 30},
         {85, 30, 150, 30},
         {0, 160, 320, 30},
         {0, 410, 320, 30},
         {53, 185, 214, 205}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kScreens[c.other ? 1 : 0].name) + " " + std::to_string(c.screen.height));
        open(kScreens[c.other ? 1 : 0].make(), c.screen);
        const auto view = screen_->view();
        EXPECT_EQ(view->frame(), kit::Rect(0, 0, c.screen.width, c.screen.height));

        EXPECT_EQ(screen_->headView->frame(), c.avatar);
        // Half the width makes the avatar a circle: 37.5 for 75 points, 35 for 70.
        EXPECT_EQ(screen_->headView->layer.cornerRadius, c.avatar.width() / 2);
        EXPECT_EQ(screen_->nameLabel->frame(), c.welcome);
        EXPECT_EQ(screen_->nameLabel->font(), kit::Font::systemFont(c.other ? 16 : 15));
        EXPECT_EQ(screen_->nameLabel->textColor, kit::Color::rgb(51, 51, 51));

        const auto title = std::dynamic_pointer_cast<kit::Label>(driver.findByText("设置手势密码"));
        ASSERT_NE(title, nullptr);
        // On the first screen title and message share one frame. They do not collide, because the
        // title is removed when the first drawing ends.
        EXPECT_EQ(title->frame(), c.title);
        EXPECT_EQ(title->tag, c.other ? 0 : 103);
        EXPECT_EQ(title->font(), c.other ? kit::Font::named("Arial-BoldMT", 18) : kit::Font::systemFont(15));
        EXPECT_EQ(title->textColor, c.other ? kit::Color::rgb(50, 50, 50) : kit::Color::rgb(233, 60, 73));

        EXPECT_EQ(screen_->againLabel->frame(), c.message);
        EXPECT_EQ(screen_->againLabel->textColor,
                  c.other ? kit::Color::rgb(50, 50, 50) : kit::Color::rgb(51, 51, 51));
        EXPECT_EQ(screen_->againLabel->textAlignment, kit::TextAlignment::Center);

        const auto hint =
            driver.findByText(c.other ? "手势密码将在您开启程序时启动" : "*手势密码在您每次打开程序时启用");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->frame(), c.hint);
        EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(hint)->textColor, kit::Color::rgb(255, 159, 117));

        EXPECT_EQ(screen_->lockView->frame(), kit::Rect(0, -80, c.screen.width, c.screen.height));
        const auto area = screen_->lockView->contentView;
        // Converted to the screen's view, so the pad's offset of -80 counts: an inset of 314 puts
        // the area at 234, one of 265 at 185.
        EXPECT_EQ(area->convertRect(area->bounds(), view.get()), c.padArea);
    }
}

}  // namespace
}  // namespace gesture_setup_view_controller_test
}  // namespace mw

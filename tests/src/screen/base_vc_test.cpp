/*
 * Checks what the base screen and its navigation container give a page: back item, bar style, page
 * frame, status bar, ending of edits, hiding of the tab bar, and the left and right bar items.
 * Tests put screens into a visible window through real containers, act with the driver or with
 * direct calls, and advance the clock when a transition has to finish. HookScreen answers the
 * question whether a back action may pop, and Target counts the actions of bar items. Widths are
 * compared with numbers worked out from the measured text.
 */
#include "screen/base_vc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <type_traits>

#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/input_style_cell.h"
#include "src/test_roles.h"

namespace mw {
namespace base_vc_test {
namespace {

// The client's screens and cells set themselves up in init(), which only
// kit::make runs: made any other way, they would not compile.
TEST(MadeThroughKitMakeOnly, ScreensContainersAndCells) {
    // These are checked when the file compiles: making a constructor public again breaks the
    // build, not just a test. The line after them shows that kit::make still works for a screen
    // and its container.
    static_assert(!std::is_constructible_v<BaseVC>);
    static_assert(!std::is_constructible_v<BaseNavigationVC, std::shared_ptr<kit::ViewController>>);
    static_assert(!std::is_constructible_v<InputStyleCell, int>);
    EXPECT_NE(kit::make<BaseNavigationVC>(kit::make<BaseVC>())->topViewController(), nullptr);
}

const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);

// A base screen whose pop hook the test sets.
class HookScreen : public BaseVC {
  public:
    // Counts the question as well as answering it, so a test can tell a refused pop from one that
    // was never asked about.
    bool navigationShouldPopOnBackButton() override {
        ++asked;
        return allowsPop;
    }
    bool allowsPop = true;
    int asked = 0;
};

// Receives the action of a bar button. The count shows that the target and the member function
// given to the factory were wired together.
class Target : public kit::Object {
  public:
    void act() { ++calls; }
    int calls = 0;
};

class BaseVCTest : public kit::testing::TestCase {
  protected:
    // The back item's title and the tab bar's withheld item ask the navigator.
    const std::shared_ptr<testing::TestNavigator> navigator = testing::installTestNavigator();
    // Tests here change the shared application's status bar style and system version, so it is
    // reset before and after each of them.
    BaseVCTest() { kit::Application::shared().reset(); }
    ~BaseVCTest() override { kit::Application::shared().reset(); }

    // A navigation container with `root` in a visible key window.
    std::shared_ptr<kit::NavigationController> showInNavigation(
        const std::shared_ptr<kit::ViewController>& root) {
        // The root goes into the container, and the container into the window, before the window
        // is shown, so the first appearance already happens with the bar in place. Calling this
        // twice replaces the window of the first call.
        auto nav = kit::make<BaseNavigationVC>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        return nav;
    }

    // Gives null both when there is no left item and when its view is not a button, so callers
    // assert on the result before using it.
    static std::shared_ptr<kit::Button> backButtonOf(kit::ViewController& screen) {
        auto item = screen.navigationItem()->leftBarButtonItem();
        return item ? std::dynamic_pointer_cast<kit::Button>(item->customView) : nullptr;
    }

    std::shared_ptr<kit::Window> window;
};

TEST_F(BaseVCTest, PushedScreenShowsTheMeasuredBackItemAndPops) {
    auto root = kit::make<kit::ViewController>();
    auto nav = showInNavigation(root);
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, true);
    // The push is animated; the bar and the stack are looked at only when the transition has
    // ended.
    advance(kit::ViewController::transitionDuration);

    auto back = backButtonOf(*screen);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "返回");
    // Two characters of 16 make 32, and 32 + 15 = 47. The width is measured in the regular font
    // although the label is bold, as the check of the font below shows.
    const double expectedWidth = std::ceil(kit::textWidth("返回", kit::Font::systemFont(16))) + 15;
    // Pins the sum to a fixed number, so a change in text measuring shows up here and not only as
    // a wrong frame.
    EXPECT_EQ(expectedWidth, 47);
    EXPECT_EQ(back->frame().size, (kit::Size{expectedWidth, 17}));
    EXPECT_EQ(back->titleLabel()->font(), kit::Font::boldSystemFont(16));
    EXPECT_EQ(back->titleColorForState(kit::ControlState::Normal), kBrandRed);
    EXPECT_EQ(back->titleColorForState(kit::ControlState::Highlighted), kit::Color::rgb(255, 0, 0));
    ASSERT_NE(back->imageForState(kit::ControlState::Normal), nullptr);
    EXPECT_EQ(back->imageForState(kit::ControlState::Normal)->name(), "nav_back");
    EXPECT_EQ(back->imageEdgeInsets(), (kit::EdgeInsets{0, -5, 0, 0}));
    EXPECT_EQ(back->titleEdgeInsets(), (kit::EdgeInsets{0, -5, 0, 0}));
    // The item is what the bar shows, in place of the system back button.
    EXPECT_EQ(back->superview(), nav->navigationBar());
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);

    EXPECT_TRUE(kit::testing::Driver().tapButton("返回"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(nav->topViewController(), root);
    // A popped screen is also cut off from its container, not merely hidden under it.
    EXPECT_EQ(screen->navigationController(), nullptr);
}

// Whichever back control the user taps, a screen answering no stays.
TEST_F(BaseVCTest, ScreenAnsweringNoIsNotPopped) {
    auto nav = showInNavigation(kit::make<kit::ViewController>());
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, false);
    // From here on the screen refuses. Three ways back are tried: the custom item, the bar's own
    // back press and the direct call. Each must ask once, which makes the 3 expected below.
    screen->allowsPop = false;

    EXPECT_TRUE(kit::testing::Driver().tapButton("返回"));
    EXPECT_FALSE(nav->navigationBarBackPressed());
    // No control sends the pop hook (the screen calls it on leaving), so directly.
    screen->viewWillPopAction();
    // Leaves time for a pop that was wrongly started to show in the stack.
    advance(1);
    EXPECT_EQ(screen->asked, 3);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(BaseVCTest, RootOfAPresentedContainerDismissesIt) {
    auto presenter = kit::make<kit::ViewController>();
    window = kit::make<kit::Window>();
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    auto screen = kit::make<HookScreen>();
    // The screen is the root of its container, so there is nothing below it to pop to; going back
    // has to close the whole container.
    auto container = kit::make<BaseNavigationVC>(screen);
    presenter->presentViewController(container, false);

    // Even as a root the screen gets a back item here, because it was presented.
    ASSERT_NE(backButtonOf(*screen), nullptr);
    EXPECT_TRUE(kit::testing::Driver().tapButton("返回"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(window->topViewController(), presenter);
}

TEST_F(BaseVCTest, PresentingScreenDismissesInsteadOfPopping) {
    auto nav = showInNavigation(kit::make<kit::ViewController>());
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, false);
    auto shown = kit::make<kit::ViewController>();
    // Now both ways back are open: a screen lies below in the stack and another is presented on
    // top. The presented one must go first, and the stack must stay as it was.
    screen->presentViewController(shown, false);

    // The presented screen covers the back item, so no tap reaches it.
    screen->backToSuperView();
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(nav->topViewController(), screen);
}

// The white bar style goes only to containers whose root is a base screen.
TEST_F(BaseVCTest, WhiteBarStyleReachesOnlyRootScreens) {
    auto plainRoot = kit::make<kit::ViewController>();
    auto nav = showInNavigation(plainRoot);
    // A reference into the container. The local "nav" keeps the bar alive after the second call
    // below replaces the window.
    const auto& bar = nav->navigationBar();
    // A base screen pushed over a plain root must leave the bar alone, since the bar belongs to
    // the whole stack.
    nav->pushViewController(kit::make<HookScreen>(), false);
    EXPECT_EQ(bar->barStyle, kit::BarStyle::Default);
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kBrandRed);

    auto baseRoot = kit::make<HookScreen>();
    auto other = showInNavigation(baseRoot);
    const auto& styled = other->navigationBar();
    EXPECT_EQ(styled->barStyle, kit::BarStyle::BlackTranslucent);
    EXPECT_EQ(styled->barTintColor, kit::Color::whiteColor());
    EXPECT_EQ(styled->tintColor, kit::Color::whiteColor());
    // The title in red, so that it shows on the white bar.
    EXPECT_EQ(styled->titleTextAttributes().foregroundColor, kBrandRed);
    EXPECT_EQ(styled->titleTextAttributes().font, kit::Font::boldSystemFont(17));
    // Every appearance of a base screen keeps the bar opaque.
    EXPECT_FALSE(styled->translucent);
    EXPECT_TRUE(baseRoot->isNavRoot());
}

TEST_F(BaseVCTest, SetUpGivesThePageItsFrame) {
    auto screen = kit::make<HookScreen>();
    showInNavigation(screen);
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(screen->edgesForExtendedLayout, kit::RectEdgeNone);
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets);
    EXPECT_EQ(screen->navigationItem()->leftMargin, 14);
    EXPECT_EQ(screen->navigationItem()->rightMargin, 7);
    // Because the page does not extend under the bars, it starts at 20 + 44 = 64 and keeps 667 -
    // 64 = 603 of the height.
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, 64, 375, 603));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed);
}

TEST_F(BaseVCTest, EveryAppearanceRestoresTheLightStatusBar) {
    auto root = kit::make<HookScreen>();
    auto nav = showInNavigation(root);
    auto& app = kit::Application::shared();
    EXPECT_EQ(app.statusBarStyle(), kit::StatusBarStyle::LightContent);
    nav->pushViewController(kit::make<kit::ViewController>(), false);
    // Changed while the base screen is covered. Going back makes it appear again, and that
    // appearance has to undo the change.
    app.setStatusBarStyle(kit::StatusBarStyle::Default);
    nav->popViewController(false);
    EXPECT_EQ(app.statusBarStyle(), kit::StatusBarStyle::LightContent);
}

TEST_F(BaseVCTest, TapOnThePageEndsEditingWhileTheKeyboardShows) {
    auto screen = kit::make<HookScreen>();
    showInNavigation(screen);
    auto field = kit::make<kit::TextField>(kit::Rect(10, 10, 200, 30));
    screen->view()->addSubview(field);
    const auto& tap = screen->keyboardTap();
    ASSERT_NE(tap, nullptr);
    // The recogniser exists from the start but is attached only while the keyboard shows; attached
    // all the time, it could take taps meant for the page.
    EXPECT_TRUE(screen->view()->gestureRecognizers().empty());

    // Making the field first responder brings up the keyboard, and that is what attaches the
    // recogniser.
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(screen->view()->gestureRecognizers().size(), 1u);
    EXPECT_EQ(screen->view()->gestureRecognizers()[0], tap);
    // A tap on the page, away from the field.
    kit::testing::Driver driver;
    EXPECT_TRUE(driver.tap(screen->view()));
    EXPECT_FALSE(field->isFirstResponder());
    // The keyboard went away, and with it the recogniser: taps reach the page again.
    EXPECT_TRUE(screen->view()->gestureRecognizers().empty());
}

TEST_F(BaseVCTest, LeavingTheScreenEndsEditing) {
    auto nav = showInNavigation(kit::make<kit::ViewController>());
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, false);
    auto field = kit::make<kit::TextField>(kit::Rect(10, 10, 200, 30));
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Covering the screen is enough to end editing; it does not have to be popped.
    nav->pushViewController(kit::make<kit::ViewController>(), false);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(BaseVCTest, BaseScreensHideTheTabBarForWhatIsPushedOverThem) {
    auto tabRoot = kit::make<kit::ViewController>();
    auto nav = kit::make<BaseNavigationVC>(tabRoot);
    auto tabs = kit::make<kit::TabBarController>();
    tabs->setViewControllers({nav});
    window = kit::make<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();

    // The flag is set once the screen has appeared: too late for its own push,
    // in time for every screen pushed over it.
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, true);
    advance(kit::ViewController::transitionDuration);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed);
    // The first push leaves the tab bar visible: the flag was still unset when that push began.
    EXPECT_FALSE(tabs->tabBar()->hidden);
    nav->pushViewController(kit::make<HookScreen>(), true);
    // Checked before the transition is over, so the bar has to be hidden when the push starts and
    // not when it ends.
    EXPECT_TRUE(tabs->tabBar()->hidden);
    EXPECT_FALSE(tabs->tabBar()->translucent);
    advance(kit::ViewController::transitionDuration);
    // Back at the plain root, which does not ask for hiding, the tab bar has to return.
    nav->popToRootViewController(false);
    EXPECT_FALSE(tabs->tabBar()->hidden);
}

// The back item takes the title of the screen below only where the navigator
// says that screen lends it.
TEST_F(BaseVCTest, BackItemTakesTheTitleOfTheScreenBelowOnlyWhenTheNavigatorLendsIt) {
    auto lender = kit::make<kit::ViewController>();
    lender->navigationItem()->setTitle("投资");
    // Names the one screen whose title may be lent. Without this the back item would read "返回", as
    // it does in the second half of the test.
    navigator->titleLender = lender;
    auto nav = showInNavigation(lender);
    auto over = kit::make<HookScreen>();
    nav->pushViewController(over, false);
    ASSERT_NE(backButtonOf(*over), nullptr);
    EXPECT_EQ(backButtonOf(*over)->currentTitle(), "投资");

    // This screen has a title too but is not the lender, so its title must not reach the back
    // item.
    auto titled = kit::make<kit::ViewController>();
    titled->navigationItem()->setTitle("我的账户");
    auto other = showInNavigation(titled);
    auto overOther = kit::make<HookScreen>();
    other->pushViewController(overOther, false);
    ASSERT_NE(backButtonOf(*overOther), nullptr);
    EXPECT_EQ(backButtonOf(*overOther)->currentTitle(), "返回");
}

TEST_F(BaseVCTest, SetBarBackTitleRemeasuresInTheBoldFont) {
    auto nav = showInNavigation(kit::make<kit::ViewController>());
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, false);
    screen->setBarBackTitle("我的账户");
    auto back = backButtonOf(*screen);
    EXPECT_EQ(back->currentTitle(), "我的账户");
    // Four characters of 16 plus the same 15 as before: 64 + 15 = 79. The frame has to follow the
    // new title, or the longer text would not fit.
    EXPECT_EQ(back->frame().width(), 4 * 16 + 15);
    // The item is built and returned for any text; two characters give 32 + 15 = 47 again.
    EXPECT_EQ(screen->leftBarButton("取消")->customView->frame().width(), 47);
}

// Input and expected result for one right item. An absent title or image name is kept apart from
// an empty one, because both forms have to be accepted. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct RightItemCase {
    const char* name;
    std::optional<std::string> title;
    std::optional<std::string> imageName;
    kit::Size size;
    bool hasImage;
    bool hasSelectedImage;
};

class RightItemTest : public BaseVCTest, public ::testing::WithParamInterface<RightItemCase> {};

TEST_P(RightItemTest, BuildsTheButton) {
    const auto& param = GetParam();
    auto target = kit::make<Target>();
    // Called on the class, with no screen made: the item is returned to the caller and not
    // installed anywhere.
    auto item = BaseVC::rightBarButtonWithName(param.title, param.imageName, target, &Target::act);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size, param.size);
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal) != nullptr, param.hasImage);
    // With no picture of its own for the selected state, a button answers with the normal one.
    // Only a difference between the two therefore proves a selected picture; without any image
    // both are null and equal.
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected) !=
                  button->imageForState(kit::ControlState::Normal),
              param.hasSelectedImage);
    EXPECT_EQ(button->currentTitle(), param.title.value_or(""));
    EXPECT_EQ(button->titleEdgeInsets(), (kit::EdgeInsets{0, 13, 0, 0}));
    // The title colours are compared only where there is a title to show.
    if (param.title && !param.title->empty()) {
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Normal), kBrandRed);
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Disabled), kit::Color::white(1.0, 0.3));
    }
    button->tap();
    EXPECT_EQ(target->calls, 1);
}

// Without a usable image name, absent or empty, the button is 80 by 30. With one it takes the
// picture's size, 12 by 20, and a title does not widen it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RightItemTest,
    ::testing::Values(RightItemCase{"Empty", std::nullopt, std::nullopt, {80, 30}, false, false},
                      RightItemCase{"EmptyImageName", "充值记录", "", {80, 30}, false, false},
                      RightItemCase{"ImageWithoutSelect", std::nullopt, "nav_back", {12, 20}, true, false},
                      RightItemCase{"TitleAndImage", "提现", "nav_back", {12, 20}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseVCTest, RightItemTakesThePicturesSelectVariantWhenOneExists) {
    // A bundle whose manifest has a picture and its "_select" variant.
    const auto previous = kit::Bundle::main().resourcePath();
    const auto folder = environment().sandboxRoot() / "bundle";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the manifest is
    // complete on disk before the bundle is pointed at the folder.
    std::ofstream(folder / "images.json") << R"({"nav_search": [24, 22], "nav_search_select": [24, 22]})";
    kit::Bundle::main().setResourcePath(folder);

    auto target = kit::make<Target>();
    auto item = BaseVC::rightBarButtonWithName(std::nullopt, "nav_search", target, &Target::act);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
    // Put back before the first assertion, since a failing ASSERT leaves the test at once and
    // would skip it. The button keeps the pictures it was built with.
    kit::Bundle::main().setResourcePath(previous);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size, (kit::Size{24, 22}));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "nav_search");
    ASSERT_NE(button->imageForState(kit::ControlState::Selected), nullptr);
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected)->name(), "nav_search_select");
}

TEST_F(BaseVCTest, LeftItemIsInstalledAndSizedByTheSystemVersion) {
    auto nav = showInNavigation(kit::make<kit::ViewController>());
    auto screen = kit::make<HookScreen>();
    nav->pushViewController(screen, false);
    auto target = kit::make<Target>();
    const auto image = kit::Image::named("nav_back");
    screen->leftBarButtonWithName("返回", image, target, &Target::act);
    // The size is the picture's own, 12 by 20; the title passed along does not change it.
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->customView->frame().size, (kit::Size{12, 20}));
    // Under this older system version the same picture gets a button 20 points wider: 12 + 20 =
    // 32, with the height unchanged.
    kit::Application::shared().setSystemVersion("6.1");
    screen->leftBarButtonWithName(std::nullopt, image, target, &Target::act);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->customView->frame().size, (kit::Size{32, 20}));
    // With neither title nor picture there is nothing to size the button by, and it gets a fixed
    // 50 by 30.
    screen->leftBarButtonWithName(std::nullopt, nullptr, target, &Target::act);
    // Read from the navigation item again, because the call above installed a new button in place
    // of the earlier one.
    auto button =
        std::dynamic_pointer_cast<kit::Button>(screen->navigationItem()->leftBarButtonItem()->customView);
    EXPECT_EQ(button->frame().size, (kit::Size{50, 30}));
    button->tap();
    // Three items shared this target, but only the last was tapped, so one call is expected.
    EXPECT_EQ(target->calls, 1);
}

}  // namespace
}  // namespace base_vc_test
}  // namespace mw

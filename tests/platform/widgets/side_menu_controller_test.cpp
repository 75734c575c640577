/*
 * Puts a SideMenuController in a window and checks how it shows, hides and replaces its menu and
 * content, by buttonless calls, by pans and by taps beside the menu. Screens and the delegate
 * listener write to one shared log, so a single comparison proves both which callbacks ran and
 * their order across the two. Slides take simulated time: the "will" entries appear at the call,
 * the "did" entries once advance() has carried the clock past the animation. Tests clear the log
 * between steps to look at one transition at a time.
 */
#include "kit/widgets/side_menu_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/touch_screen.h"

namespace kit {
namespace side_menu_controller_test {
namespace {

using Log = std::vector<std::string>;

// Logs each appearance callback as its name followed by the event, which tells several screens
// apart in one log. The animated flag is ignored, so the log does not show whether a change was
// animated.
class Screen : public ViewController {
  public:
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

  private:
    std::string name_;
    // A reference, so the log has to outlive the screen, including callbacks that run while the
    // window is being torn down.
    Log& log_;
};

// Writes into the same log as the screens, which is what lets a test see that a delegate report
// comes before or after the matching appearance callback.
class Listener : public SideMenuControllerDelegate {
  public:
    explicit Listener(Log& log) : log_(log) {}
    void willShowMenuViewController(SideMenuController&, ViewController& menu) override {
        note("willShow", menu);
    }
    void didShowMenuViewController(SideMenuController&, ViewController& menu) override {
        note("didShow", menu);
    }
    void willHideMenuViewController(SideMenuController&, ViewController& menu) override {
        note("willHide", menu);
    }
    void didHideMenuViewController(SideMenuController&, ViewController& menu) override {
        note("didHide", menu);
    }
    // The menu the reports should be about. Left null, it matches no menu, and the entries then
    // end in "(another menu)", as the test of the weakly held delegate expects.
    std::shared_ptr<ViewController> expected;

  private:
    void note(const std::string& what, ViewController& menu) {
        // Compares addresses, so an equal-looking but different controller would be marked as
        // another menu.
        log_.push_back("delegate " + what + (&menu == expected.get() ? "" : " (another menu)"));
    }
    Log& log_;
};

class SideMenuControllerTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        // Making the window visible runs the content's appearance callbacks. Clearing here lets
        // each test compare the log from its own first step.
        log.clear();
    }
    void TearDown() override { Application::shared().reset(); }

    // Declared before the screens because members are built in order and destroyed in reverse: the
    // screens bind a reference to the log in their initialisers, and the container below needs
    // both screens.
    Log log;
    std::shared_ptr<Screen> content = make<Screen>("content", log);
    std::shared_ptr<Screen> menu = make<Screen>("menu", log);
    std::shared_ptr<SideMenuController> container = make<SideMenuController>(content, menu);
    std::shared_ptr<Window> window;
};

TEST_F(SideMenuControllerTest, ShowingAndHidingTheMenuRunItsAppearanceCallbacks) {
    EXPECT_EQ(content->appearance(), Appearance::Appeared);
    EXPECT_FALSE(menu->isAppearing());

    container->presentMenuViewController();
    // Visibility changes when the slide starts, not when it ends, both here and on hiding. Code
    // that needs the slide to be over has to wait for the "did" callback or the completion.
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(menu->view()->superview(), container->view());
    EXPECT_EQ(container->view()->subviews().back(), menu->view());  // over the content
    EXPECT_EQ(log, (Log{"menu willAppear"}));
    advance(SideMenuController::animationDuration);
    EXPECT_EQ(log, (Log{"menu willAppear", "menu didAppear"}));
    EXPECT_EQ(content->appearance(), Appearance::Appeared);  // the content stays on screen

    container->presentMenuViewController();  // already showing: nothing
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    bool completed = false;
    // The lambda writes to a local by reference, which is fine because the advance() below runs it
    // before the test returns. The menu's view leaves the container by the end of the same slide.
    container->hideMenuViewController([&] { completed = true; });
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(log, (Log{"menu willDisappear"}));
    advance(SideMenuController::animationDuration);
    EXPECT_EQ(log, (Log{"menu willDisappear", "menu didDisappear"}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(menu->view()->superview(), nullptr);
}

TEST_F(SideMenuControllerTest, HidingRightAfterShowingEndsTheSlideFirst) {
    container->presentMenuViewController();
    // Called with the opening slide still under way. That slide is finished first, so the menu
    // gets its didAppear before willDisappear and the pairs never interleave.
    container->hideMenuViewController();
    advance(1);
    EXPECT_EQ(log, (Log{"menu willAppear", "menu didAppear", "menu willDisappear", "menu didDisappear"}));
}

TEST_F(SideMenuControllerTest, ContentSwapRunsAppearanceCallbacksAndKeepsTheMenuOnTop) {
    // The menu is open before the swap, so the new content's view must go in beneath it; simply
    // adding it as the last subview would cover the menu.
    container->presentMenuViewController();
    advance(1);
    log.clear();

    auto other = make<Screen>("other", log);
    container->setContentViewController(other);
    // The swap is immediate: all four callbacks have run without any advance(). The "will" pair
    // comes first, the outgoing screen before the incoming one, then the "did" pair in the same
    // order.
    EXPECT_EQ(log,
              (Log{"content willDisappear", "other willAppear", "content didDisappear", "other didAppear"}));
    EXPECT_EQ(container->contentViewController(), other);
    EXPECT_EQ(other->parentViewController(), container);
    EXPECT_EQ(content->parentViewController(), nullptr);
    EXPECT_EQ(content->view()->superview(), nullptr);
    EXPECT_EQ(other->view()->frame(), container->view()->bounds());
    EXPECT_EQ(container->view()->subviews().back(), menu->view());

    log.clear();
    container->setContentViewController(other);  // the same content again: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(SideMenuControllerTest, ContentSwapOffScreenRunsNoCallbacks) {
    // Hiding the window makes the content disappear and log that, so the log is cleared
    // afterwards. The swap still installs the new view; it just has no appearance to report.
    window->setHidden(true);
    log.clear();
    auto other = make<Screen>("other", log);
    container->setContentViewController(other);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other->view()->superview(), container->view());
}

TEST_F(SideMenuControllerTest, AnyScreenInsideFindsItsContainer) {
    auto pushed = make<Screen>("pushed", log);
    auto nav = make<NavigationController>(make<Screen>("root", log));
    // Replaces the fixture's content, which is why `content` finds no container at the end. The
    // chain under test is now container, navigation controller, pushed screen, and a screen
    // presented by that one.
    container->setContentViewController(nav);
    nav->pushViewController(pushed, false);
    auto presented = make<Screen>("presented", log);
    pushed->presentViewController(presented, false);
    auto outsider = make<Screen>("outsider", log);

    EXPECT_EQ(SideMenuController::containing(*pushed), container);
    EXPECT_EQ(SideMenuController::containing(*menu), container);
    // A presented screen is not a child of the container; it is reached through the screen that
    // presented it.
    EXPECT_EQ(SideMenuController::containing(*presented), container);
    EXPECT_EQ(SideMenuController::containing(*container), container);
    EXPECT_EQ(SideMenuController::containing(*outsider), nullptr);
    EXPECT_EQ(SideMenuController::containing(*content), nullptr);  // no longer inside
}

TEST_F(SideMenuControllerTest, PanOpensAndClosesTheMenuOnlyWhileEnabled) {
    auto pan = make<PanGestureRecognizer>();
    content->view()->addGestureRecognizer(pan);
    // The container holds the content, whose view holds the recogniser and its action. A strong
    // capture would close that ring and keep the container alive.
    std::weak_ptr<SideMenuController> weak = container;
    pan->addAction([weak](GestureRecognizer& recognizer) {
        if (auto menuContainer = weak.lock()) {
            menuContainer->panGestureRecognized(static_cast<PanGestureRecognizer&>(recognizer));
        }
    });

    // The recogniser still fires and forwards the pan; it is the container that ignores it while
    // the gesture is disabled.
    container->setPanGestureEnabled(false);
    pan->pan({120, 0});
    EXPECT_FALSE(container->isMenuVisible());

    container->setPanGestureEnabled(true);
    pan->pan({120, 0});
    EXPECT_TRUE(container->isMenuVisible());
    pan->pan({-120, 0});
    EXPECT_FALSE(container->isMenuVisible());

    // The side is changed while the menu is hidden. The leftward pan of 120 that closed the
    // left-hand menu just above now opens the right-hand one.
    container->direction = SideMenuDirection::Right;
    pan->pan({-120, 0});
    EXPECT_TRUE(container->isMenuVisible());
    advance(1);
    // Checked only after the slide has run: a right-hand menu at rest has its right edge flush
    // with the container's.
    EXPECT_EQ(menu->view()->frame().maxX(), container->view()->bounds().width());
}

TEST_F(SideMenuControllerTest, DelegateHearsTheMenuShowAndHideAroundItsSlide) {
    auto listener = std::make_shared<Listener>(log);
    listener->expected = menu;
    // The container does not keep the delegate alive, so the local `listener` must stay in scope
    // for as long as reports are expected.
    container->delegate = listener;

    container->presentMenuViewController();
    EXPECT_EQ(log, (Log{"delegate willShow", "menu willAppear"}));
    advance(SideMenuController::animationDuration);
    EXPECT_EQ(log, (Log{"delegate willShow", "menu willAppear", "menu didAppear", "delegate didShow"}));
    container->presentMenuViewController();  // already showing: no report
    EXPECT_EQ(log.size(), 4u);

    log.clear();
    bool completed = false;
    // The completion logs itself to fix its place in the order: after the menu's didDisappear and
    // after the delegate's didHide.
    container->hideMenuViewController([&] {
        log.push_back("completion");
        completed = true;
    });
    EXPECT_EQ(log, (Log{"delegate willHide", "menu willDisappear"}));
    advance(SideMenuController::animationDuration);
    EXPECT_EQ(log, (Log{"delegate willHide", "menu willDisappear", "menu didDisappear", "delegate didHide",
                        "completion"}));
    EXPECT_TRUE(completed);

    log.clear();
    container->hideMenuViewController();  // already hidden: no report
    advance(1);
    EXPECT_TRUE(log.empty());

    // A show cut short by a hide still reports its end before the hide.
    container->presentMenuViewController();
    container->hideMenuViewController();
    advance(1);
    EXPECT_EQ(log, (Log{"delegate willShow", "menu willAppear", "menu didAppear", "delegate didShow",
                        "delegate willHide", "menu willDisappear", "menu didDisappear", "delegate didHide"}));
}

TEST_F(SideMenuControllerTest, DelegateIsHeldWeakly) {
    auto listener = std::make_shared<Listener>(log);
    container->delegate = listener;
    container->presentMenuViewController();
    // Released in the middle of the slide, after willShow has been reported. The slide still
    // completes and the menu's own didAppear still runs.
    listener.reset();
    advance(1);  // the did-show report finds no delegate
    EXPECT_EQ(log, (Log{"delegate willShow (another menu)", "menu willAppear", "menu didAppear"}));
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(SideMenuControllerTest, APanOpensARightHandMenuOnlyWhenItsSideAllowsIt) {
    container->direction = SideMenuDirection::Right;
    container->rightSide.panToOpen = false;
    testing::Driver driver(window);

    // The driver's answer tells that a pan was delivered, not that the menu moved, so whether it
    // opened has to be checked separately.
    EXPECT_TRUE(driver.pan(content->view(), {-150, 0}));  // the container's own pan fires
    advance(1);
    EXPECT_FALSE(container->isMenuVisible());

    // The other side's setting is not the menu's.
    container->leftSide.panToOpen = false;
    container->rightSide.panToOpen = true;
    EXPECT_TRUE(driver.pan(content->view(), {-150, 0}));
    advance(1);
    EXPECT_TRUE(container->isMenuVisible());

    // Closing by a pan (over the menu, which covers the content) does not depend on it.
    container->rightSide.panToOpen = false;
    EXPECT_TRUE(driver.pan(menu->view(), {150, 0}));
    advance(1);
    EXPECT_FALSE(container->isMenuVisible());

    // Code still opens a menu no pan may open.
    container->presentMenuViewController();
    advance(1);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(menu->view()->frame().maxX(), container->view()->bounds().width());
}

TEST_F(SideMenuControllerTest, ReplacingAHiddenMenuRunsNoCallbacks) {
    auto other = make<Screen>("other", log);
    // The hidden menu changes parents at once, but the new one's view is not put in the container
    // until it is presented, as the last check shows.
    container->setMenuViewController(other);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(container->menuViewController(), other);
    EXPECT_EQ(other->parentViewController(), container);
    EXPECT_EQ(menu->parentViewController(), nullptr);
    EXPECT_EQ(SideMenuController::containing(*other), container);

    container->presentMenuViewController();
    advance(1);
    EXPECT_EQ(log, (Log{"other willAppear", "other didAppear"}));
    EXPECT_EQ(other->view()->superview(), container->view());
}

TEST_F(SideMenuControllerTest, ReplacingAShowingMenuPutsTheNewOneInItsPlace) {
    container->direction = SideMenuDirection::Right;
    // A fixed size makes the replacement's expected frame exact. On the right side its x is the
    // container's width less 240, so a container 375 wide would place it at 135.
    container->menuViewSize = {240, 400};
    container->presentMenuViewController();
    advance(1);
    log.clear();

    auto other = make<Screen>("other", log);
    container->setMenuViewController(other);
    // Like a content swap, this happens without a slide: the new menu appears in full at the call,
    // and the container counts as showing a menu throughout.
    EXPECT_EQ(log, (Log{"menu willDisappear", "other willAppear", "menu didDisappear", "other didAppear"}));
    EXPECT_EQ(menu->view()->superview(), nullptr);
    EXPECT_EQ(menu->parentViewController(), nullptr);
    EXPECT_EQ(container->view()->subviews().back(), other->view());
    EXPECT_EQ(other->view()->frame(), Rect(container->view()->bounds().width() - 240, 0, 240, 400));
    EXPECT_TRUE(container->isMenuVisible());

    log.clear();
    container->hideMenuViewController();
    advance(1);
    EXPECT_EQ(log, (Log{"other willDisappear", "other didDisappear"}));
    EXPECT_EQ(other->view()->superview(), nullptr);
}

// On the phone, the strip of content the menu leaves uncovered belongs to the
// menu while it shows: a tap there closes the menu and reaches nothing beneath,
// a drag there still closes it.
TEST_F(SideMenuControllerTest, ATapBesideTheOpenMenuOnlyClosesIt) {
    const double width = container->view()->bounds().width();
    // Both sides run on the same container, so each pass must end with the menu closed and its
    // button removed. The strip lies opposite the menu: at the right end for a left-hand menu, at
    // the left end otherwise.
    for (const auto side : {SideMenuDirection::Left, SideMenuDirection::Right}) {
        const bool left = side == SideMenuDirection::Left;
        SCOPED_TRACE(left ? "menu from the left" : "menu from the right");
        container->direction = side;
        // A button of the content in the strip the menu leaves uncovered.
        auto beneath = make<Button>(Rect(left ? width - 45 : 5, 100, 40, 40));
        // Counts the taps that get through to the content. The button's action refers to this
        // local, which is one more reason to remove the button before the pass ends.
        int taps = 0;
        beneath->addAction([&taps](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        content->view()->addSubview(beneath);
        testing::Driver driver(window);

        container->presentMenuViewController();
        advance(1);
        // The driver refuses to tap a covered control and says what covers it, so nothing is
        // delivered here and the menu stays open for the next check.
        EXPECT_FALSE(driver.tap(beneath));
        EXPECT_EQ(driver.lastRefusal(), "covered by a SideMenuCover");
        EXPECT_EQ(taps, 0);
        // A tap on the menu's own blank space leaves it open.
        EXPECT_FALSE(driver.tapFreeSpace(menu->view()));
        EXPECT_TRUE(container->isMenuVisible());

        // The cover is looked up while the menu is open. A tap on it starts the hide at once, and
        // the menu's view is gone after the slide.
        auto cover = driver.findByClass("SideMenuCover");
        ASSERT_TRUE(driver.tapFreeSpace(cover)) << driver.lastRefusal();
        EXPECT_FALSE(container->isMenuVisible());
        advance(1);
        EXPECT_EQ(menu->view()->superview(), nullptr);
        EXPECT_EQ(taps, 0);
        // With the menu gone, the content takes taps again.
        ASSERT_TRUE(driver.tap(beneath)) << driver.lastRefusal();
        EXPECT_EQ(taps, 1);

        // The tap a page delivers at a point of the window does the same, and a
        // drag from the strip towards the menu's edge still closes it.
        const Point strip{left ? width - 25 : 25, 300};
        // With a width of 375 and a left-hand menu this is (350, 120), inside the button's 330 to
        // 370 by 100 to 140. `strip` has the same x at y 300, clear of the button.
        const Point onButton{left ? width - 25 : 25, 120};
        container->presentMenuViewController();
        advance(1);
        // The tap counts as taken because the cover received it. The menu closes and `taps` stays
        // at 1, from the earlier tap on the uncovered button.
        EXPECT_TRUE(TouchScreen::tap(*window, onButton));
        EXPECT_FALSE(container->isMenuVisible());
        EXPECT_EQ(taps, 1);
        advance(1);
        container->presentMenuViewController();
        advance(1);
        // The drag runs 200 points towards the side the menu came from, which is its closing
        // direction: leftward for a left-hand menu, rightward for a right-hand one.
        EXPECT_TRUE(TouchScreen::drag(*window, strip, {strip.x + (left ? -200 : 200), strip.y}));
        EXPECT_FALSE(container->isMenuVisible());
        advance(1);
        beneath->removeFromSuperview();
    }
}

}  // namespace
}  // namespace side_menu_controller_test
}  // namespace kit

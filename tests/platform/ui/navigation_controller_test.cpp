/*
 * Checks a navigation controller's stack, the order of its screens' appearance callbacks and what
 * its bar shows. Recording screens write their callbacks to a shared log in the form
 * "A.willAppear", and take() hands over what was logged since the last call, which is why tests
 * call it after their preparation and ignore the result. An unanimated change finishes within the
 * call. An animated one sends the will-callbacks at once and the did-callbacks only after the test
 * advances the clock by the transition duration.
 */
#include "kit/ui/navigation_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_item.h"
#include "recording_controller.h"

namespace kit::testing {
namespace navigation_controller_test {
namespace {

class NavigationControllerTest : public UiTestCase {
  protected:
    void SetUp() override {
        root = screen("R");
        nav = kit::make<NavigationController>(root);
        show(nav);
    }
    std::shared_ptr<RecordingController> root;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationControllerTest, RootAppearsWithTheContainer) {
    auto other = screen("X");
    auto fresh = kit::make<NavigationController>(other);
    // Building the container does not load the root's view; that waits until the container is
    // shown.
    EXPECT_FALSE(other->isViewLoaded());
    show(fresh);  // clears the log after showing; check the state instead
    EXPECT_EQ(other->appearance(), Appearance::Appeared);
    EXPECT_EQ(other->navigationController(), fresh);
    EXPECT_EQ(other->view()->superview(), fresh->view());
    EXPECT_EQ(fresh->navigationController(), nullptr);
}

TEST_F(NavigationControllerTest, AnimatedPushEndsOnTheRunLoop) {
    auto a = screen("A");
    nav->pushViewController(a, true);
    // The new view loads before any appearance callback, and the outgoing screen hears before the
    // incoming one. The stack already has A on top while the transition still runs.
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad", "R.willDisappear", "A.willAppear"}));
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(a->navigationController(), nav);
    EXPECT_TRUE(nav->isTransitioning());

    // Stopping 0.01 seconds short shows that the did-callbacks wait for the full duration.
    advance(ViewController::transitionDuration - 0.01);
    EXPECT_TRUE(take().empty());
    advance(0.01);
    EXPECT_EQ(take(), (Log{"R.didDisappear", "A.didAppear"}));
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(a->view()->superview(), nav->view());
    EXPECT_TRUE(nav->lastOperationAnimated());
}

TEST_F(NavigationControllerTest, PopKeepsTheLinkUntilTheTransitionEnds) {
    auto a = screen("A");
    nav->pushViewController(a, false);
    take();
    EXPECT_EQ(nav->popViewController(true), a);
    EXPECT_EQ(take(), (Log{"A.willDisappear", "R.willAppear"}));
    // The stack shrinks at once, but A keeps its link to nav until the transition ends, so a
    // screen on its way out can still reach its container.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(a->navigationController(), nav);
    advance(ViewController::transitionDuration);
    EXPECT_EQ(take(), (Log{"A.didDisappear", "R.didAppear"}));
    EXPECT_EQ(a->navigationController(), nullptr);
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(NavigationControllerTest, PopToRootCallsOnlyTheTopAndTheRoot) {
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    take();
    auto popped = nav->popToRootViewController(false);
    // The popped controllers come back in stack order, lowest first. A and B were covered by C and
    // so get no callbacks, yet they lose their parent as C does.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a, b, c}));
    EXPECT_EQ(take(), (Log{"C.willDisappear", "R.willAppear", "C.didDisappear", "R.didAppear"}));
    for (const auto& gone : popped) EXPECT_EQ(gone->parentViewController(), nullptr);
    EXPECT_EQ(nav->childViewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, PopToAControllerInTheMiddle) {
    auto a = screen("A");
    auto b = screen("B");
    // A is placed under B without being shown, so its view is still unloaded; that is why the pop
    // below logs A.loadView and A.viewDidLoad first.
    nav->setViewControllers({root, a, b});
    take();
    EXPECT_EQ(nav->popToViewController(a, false), (std::vector<std::shared_ptr<ViewController>>{b}));
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad", "B.willDisappear", "A.willAppear", "B.didDisappear",
                           "A.didAppear"}));
    // Neither the top nor a stranger pops anything.
    EXPECT_TRUE(nav->popToViewController(a, false).empty());
    EXPECT_TRUE(nav->popToViewController(screen("S"), false).empty());
}

TEST_F(NavigationControllerTest, PoppingTheRootDoesNothing) {
    EXPECT_EQ(nav->popViewController(true), nullptr);
    EXPECT_TRUE(nav->popToRootViewController(true).empty());
    EXPECT_FALSE(nav->navigationBarBackPressed());
    // An animated pop would report its did-callbacks late, so the clock moves on before the log is
    // checked for silence.
    advance(1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{root}));
    EXPECT_EQ(root->appearance(), Appearance::Appeared);
}

TEST_F(NavigationControllerTest, PushingAControllerTwiceIsIgnored) {
    auto a = screen("A");
    nav->pushViewController(a, false);
    nav->pushViewController(a, false);
    // Not just the top is guarded: the root, lower in the stack, is refused as well.
    nav->pushViewController(root, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationControllerTest, ChangesOffScreenRunNoCallbacks) {
    window->setHidden(true);
    // Drops whatever hiding the window logged. The push below still loads the view, but with
    // nothing on screen it skips the appearance callbacks and the transition, even though
    // animation was asked for.
    take();
    auto a = screen("A");
    nav->pushViewController(a, true);
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad"}));
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), a);
}

// The system back button asks the top screen first; a screen answering no stays.
TEST_F(NavigationControllerTest, BackButtonHookDecides) {
    auto a = screen("A");
    nav->pushViewController(a, false);
    take();
    a->allowsPop = false;
    auto back = std::dynamic_pointer_cast<Button>(nav->navigationBar()->backButton());
    ASSERT_NE(back, nullptr);
    // R has no title in this test, so the button falls back to a default one.
    EXPECT_EQ(back->currentTitle(), "Back");
    back->tap();
    advance(1);
    EXPECT_EQ(take(), (Log{"A.shouldPop"}));
    EXPECT_EQ(nav->topViewController(), a);

    a->allowsPop = true;
    EXPECT_TRUE(nav->navigationBarBackPressed());
    advance(ViewController::transitionDuration);
    EXPECT_EQ(take(),
              (Log{"A.shouldPop", "A.willDisappear", "R.willAppear", "A.didDisappear", "R.didAppear"}));
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(NavigationControllerTest, BarShowsTheTopItem) {
    root->setTitle("首页");
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "首页");
    auto title = std::dynamic_pointer_cast<Label>(bar->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "首页");
    EXPECT_EQ(bar->backButton(), nullptr);

    auto a = screen("A");
    a->setTitle("详情");
    nav->pushViewController(a, false);
    EXPECT_EQ(bar->displayedTitle(), "详情");
    EXPECT_EQ(bar->backButtonTitle(), "首页");

    // A left item takes the back button's place; a right item shows too.
    int taps = 0;
    auto left = kit::make<BarButtonItem>("关闭", BarButtonItemStyle::Plain);
    left->setAction([&](BarButtonItem&) { ++taps; });
    // A is already on top when its items are set, so the bar has to follow changes to the shown
    // item and not just pushes and pops.
    a->navigationItem()->setLeftBarButtonItem(left);
    auto custom = kit::make<View>(Rect(0, 0, 30, 30));
    a->navigationItem()->setRightBarButtonItem(kit::make<BarButtonItem>(custom));
    EXPECT_EQ(bar->backButton(), nullptr);
    ASSERT_EQ(bar->leftItemViews().size(), 1u);
    ASSERT_EQ(bar->rightItemViews().size(), 1u);
    EXPECT_EQ(bar->rightItemViews()[0], custom);
    EXPECT_EQ(custom->superview(), bar);
    std::dynamic_pointer_cast<Button>(bar->leftItemViews()[0])->tap();
    EXPECT_EQ(taps, 1);
    // Disabling the item stops both routes to its action, a tap on its view and a direct
    // sendAction, so the count stays at 1.
    left->setEnabled(false);
    std::dynamic_pointer_cast<Button>(bar->leftItemViews()[0])->tap();
    left->sendAction();
    EXPECT_EQ(taps, 1);

    nav->popViewController(false);
    EXPECT_EQ(custom->superview(), nullptr);
    EXPECT_EQ(bar->displayedTitle(), "首页");
}

// The phone draws a bar item's picture as a template: one colour, the item's
// tint or else the bar's, through the picture's alpha, as its title is drawn.
TEST_F(NavigationControllerTest, ABarItemsPictureTakesTheItemsTint) {
    auto bar = nav->navigationBar();
    bar->tintColor = Color::rgb(215, 0, 41);
    auto a = screen("A");
    nav->pushViewController(a, false);
    auto tinted = kit::make<BarButtonItem>(Image::withSize(Size{12, 20}, "arrow"), BarButtonItemStyle::Done);
    tinted->tintColor = Color::whiteColor();
    a->navigationItem()->setLeftBarButtonItem(tinted);
    // This item sets no tint of its own, so its picture takes the bar's red.
    a->navigationItem()->setRightBarButtonItem(
        kit::make<BarButtonItem>(Image::withSize(Size{20, 20}, "share"), BarButtonItemStyle::Done));

    const auto pictureColour = [](const std::shared_ptr<View>& view) {
        const auto button = std::dynamic_pointer_cast<Button>(view);
        // A view that is no button, or a picture without the colour, yields a null Json, so it
        // shows as a failed comparison and not as a crash.
        return button ? button->imageView()->dump().value("templateColor", Json()) : Json();
    };
    ASSERT_EQ(bar->leftItemViews().size(), 1u);
    ASSERT_EQ(bar->rightItemViews().size(), 1u);
    EXPECT_EQ(pictureColour(bar->leftItemViews()[0]), colorJson(Color::whiteColor()));
    EXPECT_EQ(pictureColour(bar->rightItemViews()[0]), colorJson(Color::rgb(215, 0, 41)));

    // A button of the screen's own shows its picture as it is.
    auto own = kit::make<Button>(ButtonType::Custom);
    own->setImage(Image::withSize(Size{12, 20}, "arrow"), ControlState::Normal);
    EXPECT_FALSE(own->imageView()->dump().contains("templateColor"));
}

TEST_F(NavigationControllerTest, BackTitleComesFromTheBackItemBelow) {
    root->setTitle("首页");
    // The back item belongs to the screen underneath, R, and its title wins over R's own.
    root->navigationItem()->setBackBarButtonItem(kit::make<BarButtonItem>("返回", BarButtonItemStyle::Plain));
    nav->pushViewController(screen("A"), false);
    EXPECT_EQ(nav->navigationBar()->backButtonTitle(), "返回");
    nav->topViewController()->navigationItem()->setHidesBackButton(true);
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
}

TEST_F(NavigationControllerTest, ContentSitsBelowAnOpaqueOrHiddenBar) {
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->frame(), Rect(0, 20, 375, 44));
    EXPECT_EQ(root->view()->frame(), Rect(0, 0, 375, 667));  // under the translucent bar
    auto a = screen("A");
    a->edgesForExtendedLayout = RectEdgeNone;
    nav->pushViewController(a, false);
    // The bar ends at 20 + 44 = 64, which leaves 667 - 64 = 603 for a view that extends under no
    // edge.
    EXPECT_EQ(a->view()->frame(), Rect(0, 64, 375, 603));
    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(bar->hidden);
    // With the bar hidden the view takes the whole height; the 20 points above the bar are not
    // kept free either.
    EXPECT_EQ(a->view()->frame(), Rect(0, 0, 375, 667));
}

// As the phone draws a bar attached to the top of the screen, the bar's
// background reaches up behind the status bar; a bar lower on the screen
// draws only its own frame.
TEST_F(NavigationControllerTest, ABarAtTheTopOfTheScreenDrawsBehindTheStatusBar) {
    EXPECT_EQ(nav->navigationBar()->dump().value("behindStatusBar", 0.0), 20.0);

    auto inner = kit::make<NavigationController>(screen("I"));
    auto holder = kit::make<View>(Rect(0, 100, 375, 400));
    window->addSubview(holder);
    holder->addSubview(inner->view());
    // The bar sits at 20 within its own container, but the holder starts at 100, so it is away
    // from the top of the screen and the key is left out.
    EXPECT_EQ(inner->navigationBar()->frame().y(), 20);
    EXPECT_FALSE(inner->navigationBar()->dump().contains("behindStatusBar"));
}

TEST_F(NavigationControllerTest, SetViewControllersSwapsTheTop) {
    auto a = screen("A");
    auto b = screen("B");
    nav->setViewControllers({a, b}, false);
    EXPECT_EQ(take(), (Log{"B.loadView", "B.viewDidLoad", "R.willDisappear", "B.willAppear", "R.didDisappear",
                           "B.didAppear"}));
    EXPECT_EQ(root->parentViewController(), nullptr);
    EXPECT_EQ(a->navigationController(), nav);
    // B is the screen shown, so A, which is under it, joins the stack without loading its view.
    EXPECT_FALSE(a->isViewLoaded());
}

}  // namespace
}  // namespace navigation_controller_test
}  // namespace kit::testing

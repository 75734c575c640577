/*
 * Checks when a screen loads its view, when it hears of appearing, leaving and layout, and how
 * child transitions and windows drive those calls. Recording screens write their callbacks into
 * one shared log, and take() hands back its entries and empties it, so a comparison proves the
 * order across several screens at once. Animated steps finish when advance() moves time on by
 * their duration, which lets a test look at the state midway and again at the end.
 */
#include "kit/ui/view_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar_item.h"
#include "recording_controller.h"

namespace kit::testing {
namespace view_controller_test {
namespace {

class ViewControllerTest : public UiTestCase {};

class CustomViewScreen : public RecordingController {
  public:
    using RecordingController::RecordingController;
    // Replaces the recording version without calling it, so no C.loadView is logged; viewDidLoad
    // still follows.
    void loadView() override {
        auto label = kit::make<View>(Rect(0, 0, 10, 10));
        label->tag = 7;
        setView(label);
    }
};

TEST_F(ViewControllerTest, ViewLoadsOnFirstAccessOnly) {
    auto a = screen("A");
    EXPECT_FALSE(a->isViewLoaded());
    // Asking this way must not load the view; the empty log right after proves that neither query
    // did.
    EXPECT_EQ(a->viewIfLoaded(), nullptr);
    EXPECT_TRUE(take().empty());

    auto view = a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad"}));
    EXPECT_EQ(view->frame(), Rect(0, 0, 375, 667));
    // The link back to the screen is weak, so a view held elsewhere does not keep its screen alive
    // through it.
    EXPECT_EQ(view->viewDelegate.lock(), a);

    EXPECT_EQ(a->view(), view);
    EXPECT_TRUE(take().empty());

    auto custom = kit::make<CustomViewScreen>("C", log);
    EXPECT_EQ(custom->view()->tag, 7);
    EXPECT_EQ(take(), (Log{"C.viewDidLoad"}));
}

TEST_F(ViewControllerTest, DefaultViewFollowsTheScreenSize) {
    // Set before the view is first asked for, since the default view is built on that request.
    Application::shared().setMainScreenSize({320, 480});
    EXPECT_EQ(screen("A")->view()->frame(), Rect(0, 0, 320, 480));
}

TEST_F(ViewControllerTest, TitleRetitlesItsItems) {
    auto a = screen("A");
    a->setTitle("首页");
    EXPECT_EQ(a->navigationItem()->title(), "首页");
    EXPECT_EQ(a->tabBarItem()->title, "首页");
    // Both items have been handed out by now, so a new title has to reach existing items and not
    // just those made later.
    a->setTitle("更多");
    EXPECT_EQ(a->navigationItem()->title(), "更多");
    EXPECT_EQ(a->tabBarItem()->title, "更多");
}

TEST_F(ViewControllerTest, AppearanceCallbacksIgnoreRepeatedTransitions) {
    auto a = screen("A");
    a->beginAppearanceTransition(true, false);
    // Same direction as the open transition, so it logs nothing.
    a->beginAppearanceTransition(true, false);
    a->endAppearanceTransition();
    // No transition is open any more, so this end gives no second didAppear.
    a->endAppearanceTransition();
    // The test never asked for the view: starting to appear loads it, before willAppear.
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad", "A.willAppear", "A.didAppear"}));
    a->beginAppearanceTransition(false, false);
    a->endAppearanceTransition();
    // Already gone, so a further disappearance is not announced.
    a->beginAppearanceTransition(false, false);
    EXPECT_EQ(take(), (Log{"A.willDisappear", "A.didDisappear"}));
}

class ChildTrackingScreen : public RecordingController {
  public:
    using RecordingController::RecordingController;
    void willMoveToParentViewController(ViewController* parent) override {
        moves.push_back({"will", parent});
    }
    void didMoveToParentViewController(ViewController* parent) override { moves.push_back({"did", parent}); }
    std::vector<std::pair<std::string, ViewController*>> moves;
};

TEST_F(ViewControllerTest, ChildControllersKnowTheirParent) {
    auto parent = screen("P");
    auto child = kit::make<ChildTrackingScreen>("C", log);
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent);
    ASSERT_EQ(parent->childViewControllers().size(), 1u);
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
    using Move = std::pair<std::string, ViewController*>;
    // Adding sends only the will half and removing only the did half. The caller owes the others,
    // as in UIKit: did after an add, and will with null before a removal.
    EXPECT_EQ(child->moves, (std::vector<Move>{{"will", parent.get()}, {"did", nullptr}}));
}

// A container on screen: its children's views are inside its view, so the
// appearance callbacks reach them.
TEST_F(ViewControllerTest, TransitionBetweenChildrenForwardsAppearance) {
    auto parent = screen("P");
    auto from = screen("F");
    auto to = screen("T");
    parent->addChildViewController(from);
    parent->addChildViewController(to);
    // Placed by hand, because adding a child does not put its view into the parent's. Being inside
    // when the window shows makes F the child on screen.
    parent->view()->addSubview(from->view());
    show(parent);

    std::optional<bool> finished;
    parent->transition(from, to, 0.3, [&](bool done) { finished = done; });
    // T's view is loaded before either screen is told anything; then F's leaving is announced
    // ahead of T's coming.
    EXPECT_EQ(take(), (Log{"T.loadView", "T.viewDidLoad", "F.willDisappear", "T.willAppear"}));
    EXPECT_TRUE(from->view()->superview());
    // Tests for an empty optional: the completion has not been called yet, as opposed to called
    // with false.
    EXPECT_FALSE(finished);

    advance(0.3);
    EXPECT_EQ(take(), (Log{"F.didDisappear", "T.didAppear"}));
    EXPECT_EQ(finished, std::optional<bool>(true));
    EXPECT_EQ(from->view()->superview(), nullptr);
    EXPECT_EQ(to->view()->superview(), parent->view());

    // Appearance of the container now reaches the child that shows, not the other.
    window->setHidden(true);
    // Each phase goes from the container to its child. F is absent because its view left the
    // container when the transition ended.
    EXPECT_EQ(take(), (Log{"P.willDisappear", "T.willDisappear", "P.didDisappear", "T.didDisappear"}));
}

TEST_F(ViewControllerTest, TransitionBetweenStrangersReportsNotFinished) {
    auto parent = screen("P");
    auto from = screen("F");
    auto stranger = screen("S");
    parent->addChildViewController(from);
    std::optional<bool> finished;
    // S was never added to P. The completion runs before the call returns, with false, and no time
    // needs to pass.
    parent->transition(from, stranger, 0, [&](bool done) { finished = done; });
    EXPECT_EQ(finished, std::optional<bool>(false));
}

// The look and the animation block of a child transition are kept for tests
// to read; a transition asked without them records none, and a refused one
// is recorded all the same.
TEST_F(ViewControllerTest, TransitionRecordsWhatItWasAskedFor) {
    auto parent = screen("P");
    auto from = screen("F");
    auto to = screen("T");
    parent->addChildViewController(from);
    parent->addChildViewController(to);
    parent->view()->addSubview(from->view());
    show(parent);
    EXPECT_FALSE(parent->lastChildTransition());

    int animationsRun = 0;
    std::optional<bool> finished;
    // The animation block runs once, during the call itself, while the completion waits for the
    // full 0.1.
    parent->transition(
        from, to, 0.1, AnimationOptions::TransitionCrossDissolve, [&] { ++animationsRun; },
        [&](bool done) { finished = done; });
    ASSERT_TRUE(parent->lastChildTransition());
    EXPECT_EQ(parent->lastChildTransition()->duration, 0.1);
    EXPECT_EQ(parent->lastChildTransition()->options, AnimationOptions::TransitionCrossDissolve);
    EXPECT_TRUE(parent->lastChildTransition()->hasAnimations);
    EXPECT_EQ(animationsRun, 1);
    EXPECT_FALSE(finished);
    advance(0.1);
    EXPECT_EQ(finished, std::optional<bool>(true));
    EXPECT_EQ(to->view()->superview(), parent->view());

    // Goes back from T to F by the short form, which leaves the options at None and counts as
    // having no animation block.
    parent->transition(to, from, 0.3);
    EXPECT_EQ(parent->lastChildTransition()->duration, 0.3);
    EXPECT_EQ(parent->lastChildTransition()->options, AnimationOptions::None);
    EXPECT_FALSE(parent->lastChildTransition()->hasAnimations);
    // Finishes the move to F, so it is over before the next request starts from F.
    advance(0.3);

    auto stranger = screen("S");
    // Still holds true from the first transition; cleared so that the value checked below can come
    // only from this request.
    finished.reset();
    parent->transition(from, stranger, 0.1, AnimationOptions::TransitionCrossDissolve, nullptr,
                       [&](bool done) { finished = done; });
    EXPECT_EQ(finished, std::optional<bool>(false));
    // The record before this held None, so the cross dissolve shows that the refused request
    // replaced it.
    EXPECT_EQ(parent->lastChildTransition()->options, AnimationOptions::TransitionCrossDissolve);
    EXPECT_FALSE(parent->lastChildTransition()->hasAnimations);
}

TEST_F(ViewControllerTest, WindowShowsItsRootWhenVisible) {
    auto a = screen("A");
    auto w = kit::make<Window>();
    // A hidden window takes in the root's view, and so loads it, but announces no appearance until
    // it is shown.
    w->setRootViewController(a);
    EXPECT_TRUE(w->hidden);
    EXPECT_EQ(a->view()->superview(), w);
    EXPECT_EQ(a->view()->window(), w.get());
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad"}));
    EXPECT_FALSE(w->isKeyWindow());

    w->makeKeyAndVisible();
    EXPECT_EQ(take(), (Log{"A.willAppear", "A.didAppear"}));
    EXPECT_TRUE(w->isKeyWindow());
    EXPECT_EQ(Application::shared().keyWindow(), w);

    auto b = screen("B");
    // Swapped while visible: B is loaded, then the will calls of both screens come before the did
    // calls, and A's view is taken out.
    w->setRootViewController(b);
    EXPECT_EQ(take(), (Log{"B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                           "B.didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(w->subviews().size(), 1u);
}

TEST_F(ViewControllerTest, LastWindowMadeKeyIsTheKeyWindow) {
    auto first = kit::make<Window>();
    auto second = kit::make<Window>();
    first->makeKeyAndVisible();
    second->makeKeyAndVisible();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_EQ(Application::shared().windows().size(), 2u);
    // Dropping the test's pointer is enough to leave no key window. The role does not fall back to
    // the first window, though that one is still alive.
    second.reset();
    EXPECT_EQ(Application::shared().keyWindow(), nullptr);
}

// ---- Leaving

// Writes down, at each will-disappear, whether the screen is leaving for good.
class LeavingScreen : public ViewController {
  public:
    // Read inside the callback, because the flags hold only while the screen is on its way out. A
    // pop gives moving, a dismissal of the screen or its container staying+dismissed, and being
    // covered plain staying.
    void viewWillDisappear(bool) override {
        seen.push_back(std::string(isMovingFromParentViewController() ? "moving" : "staying") +
                       (isBeingDismissed() ? "+dismissed" : ""));
    }
    std::vector<std::string> seen;
};

TEST_F(ViewControllerTest, APopIsLeavingAndAPushOverTheScreenIsNot) {
    auto root = kit::make<LeavingScreen>();
    auto nav = kit::make<NavigationController>(root);
    show(nav);
    auto screen = kit::make<LeavingScreen>();
    nav->pushViewController(screen, false);
    nav->pushViewController(kit::make<LeavingScreen>(), true);
    EXPECT_EQ(screen->seen, (Log{"staying"}));
    // Lets the animated push end before the pop, which then brings screen back to the top.
    advance(ViewController::transitionDuration);
    nav->popViewController(false);

    nav->popViewController(true);
    EXPECT_EQ(screen->seen, (Log{"staying", "moving"}));
    // The flag lasts as long as the animated pop and is down again after the advance.
    EXPECT_TRUE(screen->isMovingFromParentViewController());
    advance(ViewController::transitionDuration);
    EXPECT_FALSE(screen->isMovingFromParentViewController());
    EXPECT_EQ(root->seen, Log{"staying"});
}

TEST_F(ViewControllerTest, ADismissIsLeavingForEveryScreenInThePresentedContainer) {
    auto presenter = screen("P");
    show(presenter);
    auto top = kit::make<LeavingScreen>();
    auto nav = kit::make<NavigationController>(kit::make<LeavingScreen>());
    nav->pushViewController(top, false);
    presenter->presentViewController(nav, false);

    // Covered by a presentation of its own: not leaving.
    auto cover = kit::make<LeavingScreen>();
    top->presentViewController(cover, false);
    EXPECT_EQ(top->seen, (Log{"staying"}));
    // Cover presents nothing, so the call dismisses cover itself.
    cover->dismissViewController(true);
    EXPECT_EQ(cover->seen, (Log{"staying+dismissed"}));
    EXPECT_FALSE(top->isBeingDismissed());
    advance(ViewController::transitionDuration);
    EXPECT_FALSE(cover->isBeingDismissed());

    // Top presents nothing now, so the call reaches nav, the container that was presented, and all
    // of nav goes.
    top->dismissViewController(true);
    // The entry still says staying, as top keeps its place inside nav; the dismissal is nav's, and
    // top reports it as its own.
    EXPECT_EQ(top->seen, (Log{"staying", "staying+dismissed"}));
    EXPECT_TRUE(nav->isBeingDismissed());
    EXPECT_FALSE(presenter->isBeingDismissed());
    advance(ViewController::transitionDuration);
    EXPECT_FALSE(top->isBeingDismissed());
    EXPECT_FALSE(nav->isBeingDismissed());
}

// A view that logs its own layout pass into the screens' log.
class LoggingView : public View {
  public:
    LoggingView(const Rect& frame, std::string name, std::shared_ptr<std::vector<std::string>> log)
        : View(frame), name_(std::move(name)), log_(std::move(log)) {}
    // Does not call the base class, so the entry marks just the moment this view's own turn came.
    void layoutSubviews() override { log_->push_back(name_ + ".layoutSubviews"); }

  private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A screen that logs the layout callbacks around its root view's pass.
class LayoutScreen : public RecordingController {
  public:
    using RecordingController::RecordingController;
    // Both views copy the log pointer here, so log must be set before the view is first asked for.
    void loadView() override {
        auto root = kit::make<LoggingView>(Rect(0, 0, 375, 667), "root", log);
        root->addSubview(kit::make<LoggingView>(Rect(0, 0, 10, 10), "child", log));
        setView(root);
    }
    void viewWillLayoutSubviews() override { log->push_back("screen.willLayout"); }
    void viewDidLayoutSubviews() override { log->push_back("screen.didLayout"); }

    // The inherited constructors do not fill this member. It stays null until assigned from
    // outside, and the layout callbacks dereference it.
    std::shared_ptr<std::vector<std::string>> log;
};

TEST_F(ViewControllerTest, TheScreenHearsEachLayoutPassOfItsRootViewAroundTheViewsOwn) {
    auto a = kit::make<LayoutScreen>("A", log);
    // Must come before show, which brings the view on screen and so loads it.
    a->log = log;
    show(a);
    window->layoutIfNeeded();
    // didLayout is heard once root's own pass is done but before child's, so a screen can't rely
    // on its subviews having laid out their contents by then.
    EXPECT_EQ(take(),
              (Log{"screen.willLayout", "root.layoutSubviews", "screen.didLayout", "child.layoutSubviews"}));
    window->layoutIfNeeded();
    EXPECT_TRUE(take().empty());

    // A pass of a subview alone is not the screen's.
    a->view()->subviews().front()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(take(), (Log{"child.layoutSubviews"}));

    // Only root is resized. The child keeps its 10 by 10 frame and so has no pass of its own.
    a->view()->setFrame(Rect(0, 0, 320, 480));
    window->layoutIfNeeded();
    EXPECT_EQ(take(), (Log{"screen.willLayout", "root.layoutSubviews", "screen.didLayout"}));
}

}  // namespace
}  // namespace view_controller_test
}  // namespace kit::testing

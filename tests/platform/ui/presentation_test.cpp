/*
 * Drives modal presentation and dismissal with recording screens, checking the order of their
 * callbacks, the links between presenter and presented, and whose view is in the window. The usual
 * path is to present or dismiss, read the log, let time pass, and read it again. Reading with
 * take() also empties the log, so an expected list holds only what happened since the previous
 * read. An animated transition ends when advance() has moved time far enough, while an unanimated
 * one is over when the call returns. The last fixture abandons a running transition and checks
 * through weak pointers that its controllers are freed.
 */
#include <gtest/gtest.h>

#include "kit/foundation/run_loop.h"
#include "kit/ui/navigation_controller.h"
#include "recording_controller.h"

namespace kit::testing {
namespace presentation_test {
namespace {

class PresentationTest : public UiTestCase {
  protected:
    void SetUp() override {
        root = screen("R");
        // show() empties the log after the window is visible, so R's own loading and first
        // appearance are in none of the expected lists.
        show(root);
    }
    std::shared_ptr<RecordingController> root;
};

TEST_F(PresentationTest, PresentCoversThePresenter) {
    auto a = screen("A");
    int completions = 0;
    root->presentViewController(a, true, [&] { ++completions; });
    // The call itself loads A and sends both "will" callbacks. The "did" callbacks and the
    // completion wait for the transition to end, though A's view is already in the window.
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad", "R.willDisappear", "A.willAppear"}));
    EXPECT_EQ(root->presentedViewController(), a);
    EXPECT_EQ(a->presentingViewController(), root);
    EXPECT_TRUE(a->presentedAnimated());
    EXPECT_EQ(a->view()->superview(), window);
    EXPECT_EQ(completions, 0);

    advance(ViewController::transitionDuration);
    EXPECT_EQ(take(), (Log{"R.didDisappear", "A.didAppear"}));
    EXPECT_EQ(completions, 1);
    // The covered presenter's view leaves the window only after the transition, and the dismissal
    // below puts it back.
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(window->topViewController(), a);

    // A presents nothing itself, so the dismissal closes A. Without animation all four callbacks
    // and the completion run inside the call, taking the count from 1 to 2.
    a->dismissViewController(false, [&] { ++completions; });
    EXPECT_EQ(take(), (Log{"A.willDisappear", "R.willAppear", "A.didDisappear", "R.didAppear"}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentingViewController(), nullptr);
    EXPECT_EQ(root->view()->superview(), window);
    EXPECT_EQ(a->view()->superview(), nullptr);
}

// Presenting from a controller that already presents (or from a child of
// one) does nothing: the first presentation stays, the second never shows.
TEST_F(PresentationTest, PresentingTwiceDoesNothing) {
    auto nav = kit::make<NavigationController>(screen("N"));
    window->setRootViewController(nav);
    auto top = nav->topViewController();
    auto first = screen("A");
    auto second = screen("B");
    top->presentViewController(first, false);
    // The presentation was made from the child, yet the container and the child both report it.
    EXPECT_EQ(nav->presentedViewController(), first);
    EXPECT_EQ(top->presentedViewController(), first);
    take();

    bool completed = false;
    top->presentViewController(second, false, [&] { completed = true; });
    nav->presentViewController(second, true);
    // Time passes so that a transition wrongly started by the animated call would reach the log.
    advance(1);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(completed);
    // The refusal comes before the view is loaded, so a refused controller is left untouched.
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_EQ(nav->presentedViewController(), first);

    // The presented controller itself may present in turn.
    first->presentViewController(second, false);
    EXPECT_EQ(first->presentedViewController(), second);
    EXPECT_EQ(window->topViewController(), second);
}

struct DismissCase {
    const char* name;
    // Which controller the dismiss goes to: the root that presents, the
    // presented container, or the screen inside it.
    enum Target { Presenter, Container, Child } target;
};

// Each target runs as its own test, on top of the root R that the inherited SetUp() shows.
class DismissTest : public PresentationTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(DismissTest, DismissClosesThePresentedContainer) {
    auto inner = screen("I");
    auto container = kit::make<NavigationController>(inner);
    root->presentViewController(container, false);
    take();
    std::shared_ptr<ViewController> target;
    switch (GetParam().target) {
        case DismissCase::Presenter:
            target = root;
            break;
        case DismissCase::Container:
            target = container;
            break;
        case DismissCase::Child:
            target = inner;
            break;
    }
    EXPECT_EQ(inner->presentingViewController(), root);
    target->dismissViewController(true);
    EXPECT_EQ(take(), (Log{"I.willDisappear", "R.willAppear"}));
    advance(ViewController::transitionDuration);
    EXPECT_EQ(take(), (Log{"I.didDisappear", "R.didAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(container->view()->superview(), nullptr);
    EXPECT_EQ(window->topViewController(), root);
}

// The last argument turns each case's name into the test's suffix, which must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, DismissTest,
                         ::testing::Values(DismissCase{"Presenter", DismissCase::Presenter},
                                           DismissCase{"Container", DismissCase::Container},
                                           DismissCase{"Child", DismissCase::Child}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationTest, DismissFromTheBottomClosesTheWholeChain) {
    auto a = screen("A");
    auto b = screen("B");
    root->presentViewController(a, false);
    a->presentViewController(b, false);
    take();
    // Sent to a presenter, dismiss closes what it presents, and that one's presentations.
    root->dismissViewController(false);
    // A is missing here because B already covered it: its disappearance was logged when B was
    // presented and thrown away by take().
    EXPECT_EQ(take(), (Log{"B.willDisappear", "R.willAppear", "B.didDisappear", "R.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    // R shows again, so a count of one leaves no room for a leftover view of A or B.
    EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(PresentationTest, DismissSentToTheMiddleClosesOnlyWhatItPresents) {
    auto a = screen("A");
    auto b = screen("B");
    root->presentViewController(a, false);
    a->presentViewController(b, false);
    take();
    // A is both presented and presenting. What it presents goes first, so B closes and A stays.
    a->dismissViewController(false);
    EXPECT_EQ(take(), (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(root->presentedViewController(), a);
}

TEST_F(PresentationTest, DismissWithNothingPresentedDoesNothing) {
    bool completed = false;
    root->dismissViewController(false, [&] { completed = true; });
    // The completion belongs to a dismissal that took place; callers can't count on it when there
    // was nothing to close.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(take().empty());
}

TEST_F(PresentationTest, AStartedPresentationEndsBeforeADismissal) {
    auto a = screen("A");
    root->presentViewController(a, true);
    // No time passes between the two calls, so the dismissal must first finish the presentation:
    // "R.didDisappear" and "A.didAppear" come before "A.willDisappear", which keeps will and did
    // paired.
    a->dismissViewController(true);
    EXPECT_EQ(take(), (Log{"A.loadView", "A.viewDidLoad", "R.willDisappear", "A.willAppear", "R.didDisappear",
                           "A.didAppear", "A.willDisappear", "R.willAppear"}));
    advance(1);
    EXPECT_EQ(take(), (Log{"A.didDisappear", "R.didAppear"}));
    EXPECT_EQ(root->view()->superview(), window);
}

}  // namespace
}  // namespace presentation_test
}  // namespace kit::testing

namespace kit::testing {
namespace presentation_test {
namespace {

// A transition still running when the last owner lets go and the run loop
// drops its work (as when a test ends) must not keep the controllers alive
// through the transition they keep.
class UnfinishedTransitionTest : public UiTestCase {};

TEST_F(UnfinishedTransitionTest, ControllersWithATransitionUnderWayAreStillFreed) {
    struct Case {
        const char* name;
        void (*start)(const std::shared_ptr<NavigationController>& navigation,
                      const std::shared_ptr<RecordingController>& other);
    };
    const Case cases[] = {
        {"push",
         [](const auto& navigation, const auto& other) { navigation->pushViewController(other, true); }},
        {"present",
         [](const auto& navigation, const auto& other) { navigation->presentViewController(other, true); }},
        {"dismiss",
         [](const auto& navigation, const auto& other) {
             // Presenting without animation leaves the dismissal as the one transition under way.
             navigation->presentViewController(other, false);
             other->dismissViewController(true);
         }},
    };
    for (const auto& c : cases) {
        std::weak_ptr<NavigationController> weakNavigation;
        std::weak_ptr<RecordingController> weakOther;
        {
            auto navigation = make<NavigationController>(screen("R"));
            auto other = screen("A");
            weakNavigation = navigation;
            weakOther = other;
            show(navigation);
            c.start(navigation, other);
            // The fixture's window outlives this block and would keep the navigation alive, so it
            // is dropped by hand; the local pointers go at the closing brace.
            window.reset();
            Application::shared().reset();
        }
        // Pending work is dropped only after the owners are gone. Anything still alive after this
        // is held by a cycle, and its weak pointer would not expire.
        RunLoop::main().reset();
        EXPECT_TRUE(weakNavigation.expired()) << c.name;
        EXPECT_TRUE(weakOther.expired()) << c.name;
    }
}

}  // namespace
}  // namespace presentation_test
}  // namespace kit::testing

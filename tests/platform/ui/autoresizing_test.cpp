#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"

namespace kit {
namespace autoresizing_test {
namespace {

using M = AutoresizingMask;

TEST(AutoresizingTest, SubviewsFollowTheSuperviewsSizeByTheirMask) {
    struct Case {
        const char* name;
        AutoresizingMask mask;
        Rect start;
        Rect expected;  // after the 200 × 400 superview becomes 300 × 300
    };
    const Case cases[] = {
        {"none stays", M::None, Rect(10, 20, 50, 60), Rect(10, 20, 50, 60)},
        {"width and height", M::FlexibleWidth | M::FlexibleHeight, Rect(0, 0, 200, 400),
         Rect(0, 0, 300, 300)},
        {"width keeps both margins", M::FlexibleWidth, Rect(20, 0, 160, 10), Rect(20, 0, 260, 10)},
        {"left margin pins right edge", M::FlexibleLeftMargin, Rect(150, 0, 50, 10), Rect(250, 0, 50, 10)},
        {"bottom margin pins the top", M::FlexibleBottomMargin, Rect(0, 100, 10, 50), Rect(0, 100, 10, 50)},
        {"top margin pins bottom edge", M::FlexibleTopMargin, Rect(0, 350, 10, 50), Rect(0, 250, 10, 50)},
        // Both margins flexible: the view stays centred (the margins share by size).
        {"centred", M::FlexibleLeftMargin | M::FlexibleRightMargin, Rect(50, 0, 100, 10),
         Rect(100, 0, 100, 10)},
        // Margin and size share the change in proportion: 100 + 300 of 400 → -25 / -75.
        {"top margin and height", M::FlexibleTopMargin | M::FlexibleHeight, Rect(0, 100, 10, 300),
         Rect(0, 75, 10, 225)},
        // A table at the top with the factory's mask only shrinks.
        {"factory table", M::FlexibleWidth | M::FlexibleTopMargin | M::FlexibleHeight, Rect(0, 0, 200, 351),
         Rect(0, 0, 300, 251)},
        // Nothing to share in proportion: the change splits evenly.
        {"zero sizes", M::FlexibleLeftMargin | M::FlexibleWidth, Rect(0, 0, 0, 10), Rect(50, 0, 50, 10)},
    };
    for (const auto& c : cases) {
        auto parent = make<View>(Rect(0, 0, 200, 400));
        auto child = make<View>(c.start);
        child->autoresizingMask = c.mask;
        parent->addSubview(child);
        parent->setFrame(Rect(5, 5, 300, 300));
        EXPECT_EQ(child->frame(), c.expected) << c.name;
    }
}

TEST(AutoresizingTest, ResizingReachesGrandchildrenAndCanBeTurnedOff) {
    auto parent = make<View>(Rect(0, 0, 100, 100));
    auto child = make<View>(Rect(0, 0, 100, 100));
    auto grandchild = make<View>(Rect(0, 0, 100, 100));
    child->autoresizingMask = M::FlexibleWidth | M::FlexibleHeight;
    grandchild->autoresizingMask = M::FlexibleHeight;
    parent->addSubview(child);
    child->addSubview(grandchild);

    parent->setFrame(Rect(0, 0, 100, 60));
    EXPECT_EQ(grandchild->frame(), Rect(0, 0, 100, 60));

    child->autoresizesSubviews = false;
    parent->setFrame(Rect(0, 0, 100, 80));
    EXPECT_EQ(child->frame(), Rect(0, 0, 100, 80));
    EXPECT_EQ(grandchild->frame(), Rect(0, 0, 100, 60));
    // Moving without resizing changes nothing inside.
    parent->setFrame(Rect(30, 30, 100, 80));
    EXPECT_EQ(child->frame(), Rect(0, 0, 100, 80));
}

// A view sized from the controller's view while it loads keeps following it
// when the container gives that view its place below the bar.
class SizedInLoad : public ViewController {
  public:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        content = make<View>(view()->bounds());
        content->autoresizingMask = M::FlexibleWidth | M::FlexibleHeight;
        view()->addSubview(content);
    }
    std::shared_ptr<View> content;
};

class AutoresizingInContainerTest : public testing::TestCase {};

TEST_F(AutoresizingInContainerTest, AViewSizedInViewDidLoadFollowsTheContainer) {
    auto screen = make<SizedInLoad>();
    auto navigation = make<NavigationController>(screen);
    navigation->navigationBar()->translucent = false;  // the screen's view starts below the bar
    auto window = make<Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    ASSERT_NE(screen->content, nullptr);
    EXPECT_EQ(screen->view()->frame().y(), 64);
    EXPECT_EQ(screen->content->frame(), screen->view()->bounds());
}

}  // namespace
}  // namespace autoresizing_test
}  // namespace kit

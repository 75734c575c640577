/*
 * Puts the first-launch guide into a real key window, drives it with simulated taps and drags, and
 * checks its layout per screen height, the link between pager and page dots, and its ways on to
 * the login and the main container. The fixture holds one guide and one window; show() joins them,
 * and the helpers and tests read their state from that pair. show() has to come before any swipe
 * or tap, because page widths come from the laid-out view. Where a result arrives by animation or
 * delay, the test calls advance() before it looks.
 */
#include "app/guide_view_controller.h"

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "signin/other_login_view_controller.h"
#include "src/test_roles.h"

namespace mw {
namespace guide_view_controller_test {
namespace {

// The guide as the first launch shows it: the root of the key window of a
// screen of the given size.
class GuideTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The shared tabs outlive a single test, so an instance left by an earlier one is dropped
    // before EnterHome compares against it.
    GuideTest() { TabViewController::resetShared(); }
    // The body runs while guide, window and the roles still exist, as members are destroyed after
    // it. Pending animations therefore finish on live objects first, and the application and the
    // shared tabs are reset afterwards.
    ~GuideTest() override {
        advance(2);
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // Shows whatever `guide` points to at the time, so a test that wants a new guide assigns it
    // first. The screen size is set before the window is made, because the window takes its bounds
    // from it.
    void show(kit::Size screen) {
        auto& application = kit::Application::shared();
        application.setMainScreenSize(screen);
        window = kit::make<kit::Window>(application.mainScreenBounds());
        window->setRootViewController(guide);
        window->makeKeyAndVisible();
    }
    // A whole user swipe by `pages` pages (negative: back), resting on a page.
    [[nodiscard]] bool swipe(int pages) {
        // One page is one view width: on a 375-point screen swipe(-3) drags by -1125 points.
        const double width = guide->view()->bounds().width();
        return driver.drag(guide->scrollView, kit::Point{pages * width, 0}, kit::Point{pages * 500.0, 0});
    }
    // Nothing presented, a container of another type, an empty container and a different first
    // screen all give null, so a caller needs a single null check.
    std::shared_ptr<OtherLoginViewController> presentedLogin() const {
        auto container = std::dynamic_pointer_cast<BaseNavigationVC>(guide->presentedViewController());
        if (!container || container->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<OtherLoginViewController>(container->viewControllers().front());
    }

    // Members are built in declaration order, so applicationRoles is in place before this guide is
    // made and is still there when it is destroyed.
    std::shared_ptr<GuideViewController> guide = kit::make<GuideViewController>();
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(GuideTest, EachScreenHeightGetsItsPicturesAndItsButton) {
    struct Case {
        kit::Size screen;
        const char* group;
    };
    // Three picture groups serve four sizes: the 736-point screen shares the iphone6 pictures,
    // stretched to its own 414-point width.
    const Case cases[] = {
        {{320, 480}, "iphone4"}, {{320, 568}, "iphone5"}, {{375, 667}, "iphone6"}, {{414, 736}, "iphone6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group + std::string(" ") + kit::format("%g", c.screen.height));
        // The guide of the previous round is already the root of a window of another size, so each
        // size gets a new one.
        guide = kit::make<GuideViewController>();
        show(c.screen);
        const double w = c.screen.width;
        const double h = c.screen.height;

        const auto pager = guide->scrollView;
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->superview(), guide->view());
        EXPECT_EQ(pager->frame(), kit::Rect(0, 0, w, h));
        EXPECT_EQ(pager->contentSize(), (kit::Size{4 * w, h}));
        EXPECT_TRUE(pager->pagingEnabled);
        EXPECT_FALSE(pager->showsHorizontalScrollIndicator);
        EXPECT_EQ(pager->backgroundColor, kit::Color::whiteColor());

        // The search returns image views at any depth, so those that are not direct children of
        // the pager, such as one inside the button, are skipped. After push_back the page index is
        // names.size() - 1: on a 375-point screen the fourth picture starts at 3 * 375 = 1125.
        const auto pictures = kit::testing::Driver(pager).findAll<kit::ImageView>();
        std::vector<std::string> names;
        for (const auto& picture : pictures) {
            if (picture->superview() != pager) continue;
            ASSERT_NE(picture->image, nullptr);
            names.push_back(picture->image->name());
            EXPECT_EQ(picture->frame(), kit::Rect(w * static_cast<double>(names.size() - 1), 0, w, h));
        }
        std::vector<std::string> expected;
        for (int page = 1; page <= 4; ++page)
            expected.push_back(kit::format("guide_page_%s_%d", c.group, page));
        EXPECT_EQ(names, expected);

        // The button scrolls with the pictures, so its frame is in content coordinates and starts
        // from the fourth page's left edge, 3 * w. At 320x480 that gives x = 960 + 320 - 60 =
        // 1220.
        const auto button = guide->enterButton;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->superview(), pager);
        if (h == 480) {
            // The picture draws what the user taps.
            EXPECT_EQ(button->frame(), kit::Rect(3 * w + w - 60, 20, 40, 40));
            EXPECT_EQ(button->currentTitle(), "");
            EXPECT_EQ(button->backgroundColor, kit::Color::clear());
        } else {
            // At 375x667 the button is centred on the fourth page: x = 1125 + 87.5 = 1212.5, y =
            // 597.
            EXPECT_EQ(button->frame(), kit::Rect(3 * w + (w - 200) / 2, h - 70, 200, 40));
            EXPECT_EQ(button->currentTitle(), "立即体验");
            EXPECT_EQ(button->currentTitleColor(), kit::Color::rgb(54, 54, 54));
            EXPECT_EQ(button->layer.cornerRadius, 6);
            EXPECT_TRUE(button->layer.masksToBounds);
            EXPECT_EQ(button->layer.borderWidth, 1);
            EXPECT_EQ(button->layer.borderColor, kit::Color::rgb(160, 160, 160));
        }

        // The dots are kept but never shown.
        const auto dots = guide->control;
        ASSERT_NE(dots, nullptr);
        EXPECT_EQ(dots->superview(), nullptr);
        EXPECT_EQ(dots->numberOfPages(), 4);
        EXPECT_EQ(dots->currentPage(), 0);
        EXPECT_EQ(dots->frame(), kit::Rect(w / 2 - 100, h - 75, 200, 50));
    }
}

TEST_F(GuideTest, SwipingMovesTheDotsAndNeverLeavesTheGuide) {
    show({375, 667});
    // Starting from page 0, the fourth swipe finds no page beyond 3 and stays there; one back
    // gives 2, one on gives 3, and three back give 0.
    const int expectedPages[] = {1, 2, 3, 3, 2, 3, 0};
    const int swipes[] = {1, 1, 1, 1, -1, 1, -3};
    for (std::size_t i = 0; i < std::size(swipes); ++i) {
        ASSERT_TRUE(swipe(swipes[i]));
        EXPECT_EQ(guide->control->currentPage(), expectedPages[i]) << "swipe " << i;
        EXPECT_EQ(guide->scrollView->contentOffset().x, expectedPages[i] * 375.0);
    }
    // If swiping past the last page had started a delayed exit, it would show up within this time.
    advance(2);
    EXPECT_EQ(window->rootViewController(), guide);
    EXPECT_EQ(guide->presentedViewController(), nullptr);
}

// The dots have no superview, so no touch can reach them and they are tapped directly. The page
// number changes at once, the pager only after its scroll animation: page 2 rests at 2 * 320 =
// 640.
TEST_F(GuideTest, TheDotsScrollToTheirPage) {
    show({320, 568});
    guide->control->tapSide(true);
    guide->control->tapSide(true);
    EXPECT_EQ(guide->control->currentPage(), 2);
    advance(kit::ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(guide->scrollView->contentOffset(), (kit::Point{640, 0}));
}

TEST_F(GuideTest, TheLastPageButtonOpensTheLoginAndClosingItReturnsToTheLastPage) {
    // Both button forms are tried, the titled one and the blank one over the picture.
    for (const kit::Size screen : {kit::Size{375, 667}, kit::Size{320, 480}}) {
        SCOPED_TRACE(screen.height);
        guide = kit::make<GuideViewController>();
        show(screen);
        auto& application = kit::Application::shared();
        // The status bar starts with the opposite of what is expected below, so the checks pass
        // only if opening the login changes both style and visibility.
        application.setStatusBarStyle(kit::StatusBarStyle::Default);
        application.setStatusBarHidden(true);
        ASSERT_TRUE(swipe(3));

        ASSERT_TRUE(driver.tap(guide->enterButton));
        const auto login = presentedLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->forgetTag, 0);
        EXPECT_FALSE(guide->presentedViewController()->presentedAnimated());
        EXPECT_EQ(window->topViewController(), guide->presentedViewController());
        EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::LightContent);
        EXPECT_FALSE(application.isStatusBarHidden());

        const auto close =
            std::dynamic_pointer_cast<kit::NavigationController>(guide->presentedViewController())
                ->navigationBar()
                ->rightItemViews();
        ASSERT_EQ(close.size(), 1u);
        ASSERT_TRUE(driver.tap(close.front()));
        EXPECT_EQ(guide->presentedViewController(), nullptr);
        EXPECT_EQ(window->rootViewController(), guide);
        // Closing the login must leave the pager where it was: 1125 on the 375-point screen, 960
        // on the 320-point one.
        EXPECT_EQ(guide->scrollView->contentOffset().x, 3 * screen.width);
        EXPECT_TRUE(driver.canTouch(*guide->enterButton));
    }
}

TEST_F(GuideTest, EnterHomeFadesThePagerAndPresentsAMainContainer) {
    show({375, 667});
    kit::Application::shared().setStatusBarHidden(true);
    // Called directly, since the button on the last page leads to the login instead.
    guide->enterHome(*guide->scrollView);
    EXPECT_EQ(guide->scrollView->alpha, 0);
    EXPECT_FALSE(kit::Application::shared().isStatusBarHidden());
    auto container = std::dynamic_pointer_cast<kit::SideMenuController>(guide->presentedViewController());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
    // Alpha already reads 0 at this point, yet the pager stays in the hierarchy until the fade is
    // over; its removal and the hiding of the dots are checked after the wait.
    EXPECT_NE(guide->scrollView->superview(), nullptr);
    advance(1);
    EXPECT_EQ(guide->scrollView->superview(), nullptr);
    EXPECT_TRUE(guide->control->hidden);
}

}  // namespace
}  // namespace guide_view_controller_test
}  // namespace mw

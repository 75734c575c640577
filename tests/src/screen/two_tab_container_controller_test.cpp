/*
 * Opens three two-tab screens in a window and measures the result instead of comparing fixed
 * colours or positions. One test computes the contrast between each tab's title and what lies
 * behind it, taps a tab to switch, and measures again. The other opens the same screens in three
 * ways and checks that bar, tabs and page meet edge to edge. Requests still pending are abandoned
 * after each round and again at the end, so that one round's loading does not run into the next.
 */
#include "screen/two_tab_container_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "account/my_collection_view_controller.h"
#include "app/app_delegate.h"
#include "borrow/credit_rules_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "transfer/debt_management_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace two_tab_container_controller_test {
namespace {

// The browser front end draws a resource picture (which has no pixels here)
// as a grey box.
const kit::Color kPicturePlaceholder = kit::Color::rgb(0xd9, 0xdc, 0xe0);
// Less apart than this, a title does not read against what lies behind it.
constexpr double kLeastContrast = 2.5;

// Relative luminance, 0 for black and 1 for white. The channels must be fractions from 0 to 1;
// each is first made linear, so 0.5 counts as about 0.21, and then weighted, with green counting
// most.
double luminance(const kit::Color& colour) {
    auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// The order of the arguments does not matter, as the lighter one goes on top. The result runs from
// 1 for equal luminance to 21 for black and white, which is 1.05 / 0.05.
double contrast(const kit::Color& one, const kit::Color& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What is drawn behind a tab's title: its background picture, else its
// colour, else the page.
kit::Color backdropOf(const kit::Button& tab, const kit::Color& page) {
    if (const auto picture = tab.currentBackgroundImage(); picture && !picture->hasPixels())
        return kPicturePlaceholder;
    // A colour with alpha 0 hides nothing, so the page behind it is what counts. A partly clear
    // colour is taken as it is, without blending.
    if (tab.backgroundColor && tab.backgroundColor->alpha > 0) return *tab.backgroundColor;
    return page;
}

class TwoTabContainerTest : public testing::NetTestCase {
  protected:
    // The application object is shared, so it is cleared before the delegate and its user are put
    // in place. The tests make their screens after this and find both there.
    TwoTabContainerTest() {
        kit::Application::shared().reset();
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    ~TwoTabContainerTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

// Each container's tabs, the one shown and the other, read against what the
// page draws behind them, before and after a tap switches them.
TEST_F(TwoTabContainerTest, EachTabsTitleReadsAgainstItsBackdropSelectedOrNot) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TwoTabContainerController>()> make;
    };
    const Case cases[] = {
        {"MyCollectionViewController", [] { return kit::make<MyCollectionViewController>(); }},
        {"CreditRulesViewController", [] { return kit::make<CreditRulesViewController>(); }},
        {"DebtManagementViewController", [] { return kit::make<DebtManagementViewController>(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto container = each.make();
        window = kit::make<kit::Window>();
        window->setRootViewController(kit::make<BaseNavigationVC>(container));
        window->makeKeyAndVisible();
        drain();
        const kit::Color page = container->view()->backgroundColor.value_or(kit::Color::whiteColor());
        const auto first = container->tabButton(TwoTabContainerController::kFirstTag);
        const auto second = container->tabButton(TwoTabContainerController::kSecondTag);
        ASSERT_TRUE(first && second);
        // The checks come before the tap. The first pass therefore sees the screen as it opened
        // and then taps the second tab; the next pass sees the second tab selected and goes back
        // to the first.
        for (const auto& tapped : {second, first}) {
            for (const auto& tab : {first, second}) {
                // For a white title, 2.5 means a backdrop luminance of at most 0.37, since 1.05 /
                // 0.42 = 2.5.
                EXPECT_GE(contrast(tab->currentTitleColor(), backdropOf(*tab, page)), kLeastContrast)
                    << tab->currentTitle() << (tab->isSelected() ? " (selected)" : "");
            }
            // The selected tab stands out from the other.
            EXPECT_NE(backdropOf(*first, page), backdropOf(*second, page));
            ASSERT_TRUE(driver.tap(tapped)) << driver.lastRefusal();
            // Let the swap run its whole time, so that the next pass reads settled tabs and not a
            // switch in progress.
            advance(TwoTabContainerController::kSwapDuration);
            EXPECT_TRUE(tapped->isSelected());
        }
        transport->abandonPending();
    }
}

// The tabs sit right under the bar and the shown list right under the tabs,
// however the container is opened: as the root of its navigation container,
// or pushed over a screen that left the bar opaque or translucent.
TEST_F(TwoTabContainerTest, TheTabsSitRightUnderTheBarHoweverTheContainerIsOpened) {
    using Make = std::function<std::shared_ptr<TwoTabContainerController>()>;
    const std::pair<const char*, Make> containers[] = {
        {"MyCollectionViewController", [] { return kit::make<MyCollectionViewController>(); }},
        {"CreditRulesViewController", [] { return kit::make<CreditRulesViewController>(); }},
        {"DebtManagementViewController", [] { return kit::make<DebtManagementViewController>(); }},
    };
    enum class Opened { AsRoot, OverAnOpaqueBar, OverATranslucentBar };
    const std::pair<const char*, Opened> ways[] = {
        {"as the root", Opened::AsRoot},
        {"pushed over an opaque bar", Opened::OverAnOpaqueBar},
        {"pushed over a translucent bar", Opened::OverATranslucentBar},
    };
    for (const auto& [name, make] : containers) {
        for (const auto& [how, opened] : ways) {
            SCOPED_TRACE(std::string(name) + ", " + how);
            const auto container = make();
            std::shared_ptr<kit::NavigationController> navigation;
            if (opened == Opened::AsRoot) {
                navigation = kit::make<BaseNavigationVC>(container);
            } else {
                // The bar gets its state here, before the window shows, as if the empty root
                // screen had left it so; the container has to cope with what it finds.
                navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
                navigation->navigationBar()->translucent = opened == Opened::OverATranslucentBar;
            }
            window = kit::make<kit::Window>();
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
            drain();
            if (opened != Opened::AsRoot) {
                // Pushed once the root is up, and without animation, so that the layout can be
                // read right after draining.
                navigation->pushViewController(container, false);
                drain();
            }
            const auto bar = navigation->navigationBar();
            ASSERT_FALSE(bar->hidden);
            // Converting to nullptr gives window coordinates, which lets the edges of views with
            // different parents be compared directly.
            const double barFoot = bar->convertRect(bar->bounds(), nullptr).maxY();
            for (const int tag :
                 {TwoTabContainerController::kFirstTag, TwoTabContainerController::kSecondTag}) {
                const auto tab = container->tabButton(tag);
                ASSERT_TRUE(tab);
                EXPECT_EQ(tab->convertRect(tab->bounds(), nullptr).y(), barFoot) << tab->currentTitle();
            }
            const auto first = container->tabButton(TwoTabContainerController::kFirstTag);
            const auto page = container->currentVC->view();
            // No tab has been tapped, so this is the page the container opens with.
            EXPECT_EQ(page->convertRect(page->bounds(), nullptr).y(),
                      first->convertRect(first->bounds(), nullptr).maxY());
            transport->abandonPending();
        }
    }
}

}  // namespace
}  // namespace two_tab_container_controller_test
}  // namespace mw

/*
 * Checks how a screen finds the side menu container around it whose menu is on the right, and how
 * that container's menu is replaced. Each test wraps the same navigation container in one or two
 * side menus, asks from the screen inside, then compares the returned container, the menus and the
 * parent links. A null result goes with nothing having changed.
 */
#include "screen/right_menu.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"

namespace mw {
namespace right_menu_test {
namespace {

using Controller = std::shared_ptr<kit::ViewController>;

// The container starts with a fresh controller as its menu, so a test can tell the old menu from
// the one it passes in.
std::shared_ptr<kit::SideMenuController> sideMenu(Controller content, kit::SideMenuDirection direction) {
    auto container = kit::make<kit::SideMenuController>(std::move(content), kit::make<kit::ViewController>());
    container->direction = direction;
    return container;
}

class RightMenuTest : public kit::testing::TestCase {
  protected:
    // Runs after the member initialisers, so the controllers below already exist when the
    // application is reset.
    RightMenuTest() { kit::Application::shared().reset(); }
    ~RightMenuTest() override { kit::Application::shared().reset(); }

    // A screen at the root of a navigation container, as the tab roots are.
    Controller screen = kit::make<kit::ViewController>();
    Controller navigation = kit::make<kit::NavigationController>(screen);
    Controller menu = kit::make<kit::ViewController>();
};

TEST_F(RightMenuTest, WithoutAContainerWithAMenuOnTheRightNothingChanges) {
    EXPECT_EQ(changeRightMenuViewController(*screen, menu), nullptr);

    auto left = sideMenu(navigation, kit::SideMenuDirection::Left);
    const Controller leftMenu = left->menuViewController();
    EXPECT_EQ(rightMenuContainer(*screen), nullptr);
    EXPECT_EQ(changeRightMenuViewController(*screen, menu), nullptr);
    EXPECT_EQ(left->menuViewController(), leftMenu);
    // A refused controller must not be left with a parent either.
    EXPECT_EQ(menu->parentViewController(), nullptr);
}

TEST_F(RightMenuTest, TheNearestContainerWithAMenuOnTheRightTakesTheController) {
    auto right = sideMenu(navigation, kit::SideMenuDirection::Right);
    // Holding the old menu keeps it alive after the swap, so its parent can still be checked.
    const Controller oldMenu = right->menuViewController();
    EXPECT_EQ(changeRightMenuViewController(*screen, menu), right);
    EXPECT_EQ(right->menuViewController(), menu);
    EXPECT_EQ(menu->parentViewController(), right);
    EXPECT_EQ(oldMenu->parentViewController(), nullptr);
    EXPECT_FALSE(right->isMenuVisible());
}

// A container with its menu on the left, inside one with its menu on the
// right: the outer one is asked, the inner one keeps its menu.
TEST_F(RightMenuTest, AContainerWithItsMenuOnTheLeftIsPassedOver) {
    auto left = sideMenu(navigation, kit::SideMenuDirection::Left);
    const Controller leftMenu = left->menuViewController();
    // From the screen outwards the chain is navigation, left, right, so the search meets the
    // left-hand container first and has to go on.
    auto right = sideMenu(left, kit::SideMenuDirection::Right);
    EXPECT_EQ(rightMenuContainer(*screen), right);
    EXPECT_EQ(changeRightMenuViewController(*screen, menu), right);
    EXPECT_EQ(right->menuViewController(), menu);
    EXPECT_EQ(left->menuViewController(), leftMenu);
}

}  // namespace
}  // namespace right_menu_test
}  // namespace mw

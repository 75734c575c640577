#include "kit/widgets/side_menu_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"

namespace kit {
namespace {

using Log = std::vector<std::string>;

class Screen : public ViewController {
  public:
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

  private:
    std::string name_;
    Log& log_;
};

class SideMenuControllerTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        log.clear();
    }
    void TearDown() override { Application::shared().reset(); }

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
    container->hideMenuViewController();
    advance(1);
    EXPECT_EQ(log, (Log{"menu willAppear", "menu didAppear", "menu willDisappear", "menu didDisappear"}));
}

TEST_F(SideMenuControllerTest, ContentSwapRunsAppearanceCallbacksAndKeepsTheMenuOnTop) {
    container->presentMenuViewController();
    advance(1);
    log.clear();

    auto other = make<Screen>("other", log);
    container->setContentViewController(other);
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
    container->setContentViewController(nav);
    nav->pushViewController(pushed, false);
    auto presented = make<Screen>("presented", log);
    pushed->presentViewController(presented, false);
    auto outsider = make<Screen>("outsider", log);

    EXPECT_EQ(SideMenuController::containing(*pushed), container);
    EXPECT_EQ(SideMenuController::containing(*menu), container);
    EXPECT_EQ(SideMenuController::containing(*presented), container);
    EXPECT_EQ(SideMenuController::containing(*container), container);
    EXPECT_EQ(SideMenuController::containing(*outsider), nullptr);
    EXPECT_EQ(SideMenuController::containing(*content), nullptr);  // no longer inside
}

TEST_F(SideMenuControllerTest, PanOpensAndClosesTheMenuOnlyWhileEnabled) {
    auto pan = make<PanGestureRecognizer>();
    content->view()->addGestureRecognizer(pan);
    std::weak_ptr<SideMenuController> weak = container;
    pan->addAction([weak](GestureRecognizer& recognizer) {
        if (auto menuContainer = weak.lock()) {
            menuContainer->panGestureRecognized(static_cast<PanGestureRecognizer&>(recognizer));
        }
    });

    container->setPanGestureEnabled(false);
    pan->pan({120, 0});
    EXPECT_FALSE(container->isMenuVisible());

    container->setPanGestureEnabled(true);
    pan->pan({120, 0});
    EXPECT_TRUE(container->isMenuVisible());
    pan->pan({-120, 0});
    EXPECT_FALSE(container->isMenuVisible());

    container->direction = SideMenuDirection::Right;
    pan->pan({-120, 0});
    EXPECT_TRUE(container->isMenuVisible());
    advance(1);
    EXPECT_EQ(menu->view()->frame().maxX(), container->view()->bounds().width());
}

}  // namespace
}  // namespace kit

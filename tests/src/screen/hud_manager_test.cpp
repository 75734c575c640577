/*
 * Checks the progress HUD that HUDManager keeps in static state, and the banner helpers, against a
 * real window with a button under them. A new HUD replaces the current one, and the tests tell a
 * blocking HUD from a passing one by whether a tap still reaches the button. Delays and progress
 * steps run on the simulated clock, which the driver moves. Since HUD, banner and application are
 * shared by the whole process, the fixture clears them around each test.
 */
#include "screen/hud_manager.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/banners.h"

namespace mw {
namespace hud_manager_test {
namespace {

// Supplies the window that hosts a HUD when the caller's target is not a view.
class AppDelegate : public kit::ApplicationDelegate {
  public:
    std::shared_ptr<kit::Window> window() const override { return window_; }
    std::shared_ptr<kit::Window> window_;
};

class HUDManagerTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        // The current HUD outlives a test body, so it is cleared both here and in TearDown;
        // otherwise HidingBeforeAnyShowDoesNothing could find one from an earlier test.
        HUDManager::reset();
        kit::Application::shared().reset();
        delegate->window_ = kit::make<kit::Window>();
        delegate->window_->setRootViewController(screen);
        delegate->window_->makeKeyAndVisible();
        kit::Application::shared().setDelegate(delegate);
        button = kit::make<kit::Button>(kit::Rect(20, 200, 100, 44));
        button->addAction([this](kit::Control&) { ++taps; }, kit::ControlEvent::TouchUpInside);
        screen->view()->addSubview(button);
    }
    void TearDown() override {
        HUDManager::reset();
        // The banner is a single shared object, and one still visible would leak into the next
        // test.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    std::shared_ptr<AppDelegate> delegate = kit::make<AppDelegate>();
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<kit::Button> button;
    int taps = 0;
    kit::testing::Driver driver;
};

TEST_F(HUDManagerTest, SecondHUDReplacesTheFirstAndOneHideRemovesIt) {
    HUDManager::showHUDWithMessage("请稍后...", screen->view());
    // Holding the pointer keeps the replaced HUD alive, so its missing superview can still be
    // checked after the second show.
    auto first = HUDManager::sharedHUD();
    HUDManager::showHUDWithMessage("加载中...", screen->view());
    auto second = HUDManager::sharedHUD();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->superview(), nullptr);  // gone at once
    EXPECT_EQ(driver.findAll<kit::ProgressHUD>().size(), 1u);
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_EQ(second->animationType, kit::ProgressHUDAnimation::Zoom);
    EXPECT_FALSE(driver.tap(button));  // blocking

    HUDManager::hiddenHUD();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_TRUE(second->lastHideAnimated());
    EXPECT_TRUE(driver.tap(button));
    HUDManager::hiddenHUD();  // the same, already hidden HUD: no effect
    // Hiding does not clear the shared pointer: it still names the hidden HUD until another show
    // or a reset.
    EXPECT_EQ(HUDManager::sharedHUD(), second);
}

TEST_F(HUDManagerTest, HidingBeforeAnyShowDoesNothing) {
    HUDManager::hiddenHUD();
    EXPECT_EQ(HUDManager::sharedHUD(), nullptr);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_TRUE(driver.tap(button));
}

TEST_F(HUDManagerTest, TargetThatIsNotAViewMeansTheWindow) {
    struct Case {
        const char* name;
        std::shared_ptr<kit::Object> target;
        std::shared_ptr<kit::View> expectedHost;
    };
    // A controller does not stand for its own view: passing the screen gives the window, and only
    // passing screen->view() puts the HUD inside the screen.
    const Case cases[] = {
        {"a controller", screen, delegate->window_},
        {"nothing", nullptr, delegate->window_},
        {"the screen's view", screen->view(), screen->view()},
    };
    for (const auto& c : cases) {
        // No hide is needed between the cases, because each show takes the previous HUD away.
        HUDManager::showHUDWithMessage("加载中...", c.target);
        EXPECT_EQ(HUDManager::sharedHUD()->superview(), c.expectedHost) << c.name;
        EXPECT_EQ(HUDManager::sharedHUD()->frame(), c.expectedHost->bounds()) << c.name;
    }
}

TEST_F(HUDManagerTest, EnabledHUDLetsTouchesThroughAndHidesAfterItsDelay) {
    HUDManager::showHUD(kit::ProgressHUDMode::Text, screen->view(), true, 2.0, true, "已提交");
    EXPECT_EQ(driver.hud().mode, kit::ProgressHUDMode::Text);
    EXPECT_FALSE(driver.hud().blocking);
    EXPECT_TRUE(driver.tap(button));
    // The two steps straddle the delay of 2 s: the HUD is still up at 1.999 and gone at 2.001.
    driver.advance(1.999);
    EXPECT_TRUE(driver.hud().shown);
    driver.advance(0.002);
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(HUDManagerTest, SuccessHUDShowsItsPictureForOneSecond) {
    HUDManager::showSuccessWithTitle("成功");
    auto hud = HUDManager::sharedHUD();
    EXPECT_EQ(hud->superview(), delegate->window_);
    EXPECT_EQ(hud->mode, kit::ProgressHUDMode::CustomView);
    auto picture = std::dynamic_pointer_cast<kit::ImageView>(hud->customView());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image, nullptr);
    EXPECT_EQ(picture->image->name(), "check_ok");
    EXPECT_EQ(driver.findByImage("check_ok"), picture);
    driver.advance(1.001);
    EXPECT_FALSE(hud->isShown());
}

TEST_F(HUDManagerTest, ProgressModesStepTwentyTimesAndHide) {
    for (auto mode : {kit::ProgressHUDMode::Determinate, kit::ProgressHUDMode::DeterminateHorizontalBar,
                      kit::ProgressHUDMode::AnnularDeterminate}) {
        // The delay argument is 0 here, so it is the end of the progress run that hides the HUD.
        HUDManager::showHUD(mode, screen->view(), false, 0, false, "上传中");
        auto hud = HUDManager::sharedHUD();
        // Runs what is already due without moving the clock. The first step has then been taken,
        // and 1/20 gives 0.05.
        driver.drain();
        EXPECT_DOUBLE_EQ(hud->progress, 0.05);
        // Nineteen more steps at 0.05 s apart take 0.95 s; the extra millisecond keeps rounding
        // from leaving the last one out. The HUD is still up at 1.0 and goes one interval later.
        driver.advance(0.951);  // the twentieth step
        EXPECT_DOUBLE_EQ(hud->progress, 1.0);
        EXPECT_TRUE(hud->isShown());
        driver.advance(0.05);
        EXPECT_FALSE(hud->isShown());
    }
}

TEST_F(HUDManagerTest, AReplacedProgressHUDStopsTouchingTheNewOne) {
    HUDManager::showHUD(kit::ProgressHUDMode::Determinate, screen->view(), false, 0, false, "上传中");
    // Stops partway through the twenty steps, so the first HUD still has steps to come when it is
    // replaced. Two more seconds would be enough for them to reach the new HUD or hide it.
    driver.advance(0.5);
    HUDManager::showHUDWithMessage("加载中...", screen->view());
    auto current = HUDManager::sharedHUD();
    driver.advance(2);
    EXPECT_DOUBLE_EQ(current->progress, 0);
    EXPECT_TRUE(current->isShown());
}

TEST_F(HUDManagerTest, BannerHelpersShowTheirKind) {
    struct Case {
        // A plain function pointer lets one loop run the three helpers, which share a signature.
        void (*show)(const std::string&);
        kit::BannerKind kind;
        std::optional<std::string> image;
    };
    const Case cases[] = {
        {&showErrorBanner, kit::BannerKind::Error, "hud_error"},
        {&showSuccessBanner, kit::BannerKind::Success, "hud_success"},
        {&showTextBanner, kit::BannerKind::Text, std::nullopt},
    };
    for (const auto& c : cases) {
        c.show("网络异常");
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible);
        EXPECT_EQ(banner.kind, c.kind);
        EXPECT_EQ(banner.text, "网络异常");
        EXPECT_EQ(banner.image, c.image);
    }
    EXPECT_EQ(driver.findByText("网络异常"), kit::Banner::shared()->label());
    EXPECT_TRUE(driver.tap(button));  // a banner never blocks
    // The lifetime is worked out from the text, so the wait uses the same string that was shown.
    // It counts from the last banner in the loop.
    driver.advance(kit::Banner::lifetime("网络异常") + 0.001);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace hud_manager_test
}  // namespace mw

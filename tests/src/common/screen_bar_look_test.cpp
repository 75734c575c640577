#include "common/screen_bar_look.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/base_navigation_vc.h"
#include "app/tab_view_controller.h"
#include "common/base_vc.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"

namespace mw {
namespace screen_bar_look_test {

const kit::Color kGreen = kit::Color::rgb(0, 160, 80);
const kit::Color kBlue = kit::Color::rgb(58, 164, 249);

// A look a screen may give the bar: a bar colour with a white title and
// white items.
BarLook colouredLook(const kit::Color& colour) {
    BarLook look;
    look.barTintColor = colour;
    look.tintColor = kit::Color::whiteColor();
    kit::TextAttributes title;
    title.foregroundColor = kit::Color::whiteColor();
    look.titleTextAttributes = title;
    look.translucent = false;
    return look;
}

void styleBar(kit::ViewController& screen, const std::optional<BarLook>& look) {
    auto navigation = screen.navigationController();
    if (look && navigation) look->applyTo(*navigation->navigationBar());
}

// A base screen that styles the bar in its set-up, or leaves it alone.
class BaseScreen : public BaseVC {
  public:
    explicit BaseScreen(std::optional<BarLook> look = std::nullopt) : look_(std::move(look)) {}
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        styleBar(*this, look_);
    }

  private:
    std::optional<BarLook> look_;
};

// A screen on the plain view controller that styles the bar in its set-up
// and knows nothing of the rule.
class PlainScreen : public kit::ViewController {
  public:
    explicit PlainScreen(BarLook look) : look_(std::move(look)) {}
    void viewDidLoad() override {
        kit::ViewController::viewDidLoad();
        setTitle("plain");
        styleBar(*this, look_);
    }

  private:
    BarLook look_;
};

// A screen that shows another base screen inside its own view.
class ParentScreen : public BaseScreen {
  public:
    explicit ParentScreen(BarLook look) : BaseScreen(std::move(look)) {}
    void viewDidLoad() override {
        BaseScreen::viewDidLoad();
        addChildViewController(child);
        view()->addSubview(child->view());
        child->didMoveToParentViewController(this);
    }
    std::shared_ptr<BaseScreen> child = kit::make<BaseScreen>();
};

// A container as the client makes them, with a root that keeps its look, in
// the key window.
class ScreenBarLookTest : public kit::testing::TestCase {
  protected:
    ScreenBarLookTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~ScreenBarLookTest() override {
        advance(1);
        kit::Application::shared().reset();
    }

    BarLook shown() const { return BarLook::of(*navigation->navigationBar()); }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, true);
        advance(1);
    }
    void pop() {
        navigation->popViewController(true);
        advance(1);
    }

    std::shared_ptr<BaseScreen> root = kit::make<BaseScreen>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(root);
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
};

TEST_F(ScreenBarLookTest, EachScreenShowsItsOwnLookWhateverCameBefore) {
    // The root of a container is its first screen: it takes the white style.
    const BarLook rootLook = shown();
    ASSERT_EQ(rootLook.barStyle, kit::BarStyle::BlackTranslucent);
    const BarLook containerLook = ScreenBarLook::containerLook(*navigation);
    ASSERT_NE(containerLook, rootLook);

    auto green = kit::make<BaseScreen>(colouredLook(kGreen));
    push(green);
    EXPECT_EQ(shown().barTintColor, kGreen);
    // A screen with no look of its own shows the container's, not the one
    // below it.
    auto plainBase = kit::make<BaseScreen>();
    push(plainBase);
    EXPECT_EQ(shown(), containerLook);
    auto blue = kit::make<BaseScreen>(colouredLook(kBlue));
    push(blue);
    EXPECT_EQ(shown().barTintColor, kBlue);

    // Back down the stack, each shows what it showed before.
    pop();
    EXPECT_EQ(shown(), containerLook);
    pop();
    EXPECT_EQ(shown(), colouredLook(kGreen));
    pop();
    EXPECT_EQ(shown(), rootLook);
}

// A screen that knows nothing of the rule gets back the look it set when a
// screen that follows the rule leaves it; the title shows in its colours.
TEST_F(ScreenBarLookTest, ALeavingScreenGivesTheBarBackToTheOneBelow) {
    auto plain = std::make_shared<PlainScreen>(colouredLook(kGreen));
    push(plain);
    const BarLook plainLook = shown();
    push(kit::make<BaseScreen>(colouredLook(kBlue)));
    pop();
    EXPECT_EQ(shown(), plainLook);
    const auto title = std::dynamic_pointer_cast<kit::Label>(navigation->navigationBar()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "plain");
    EXPECT_EQ(title->textColor, kit::Color::whiteColor());
}

// A screen inside another leaves the bar to its parent; a screen whose view
// was made before it joined the container starts from the container's look
// when it first shows.
TEST_F(ScreenBarLookTest, OnlyTheScreensOfTheStackTakePart) {
    auto parent = kit::make<ParentScreen>(colouredLook(kGreen));
    push(parent);
    EXPECT_EQ(parent->child->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(shown(), colouredLook(kGreen));

    auto early = kit::make<BaseScreen>(colouredLook(kBlue));
    early->view();
    push(early);
    EXPECT_EQ(shown(), ScreenBarLook::containerLook(*navigation));
    pop();
    EXPECT_EQ(shown(), colouredLook(kGreen));
}

}  // namespace screen_bar_look_test
}  // namespace mw

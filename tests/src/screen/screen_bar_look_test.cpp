#include "screen/screen_bar_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "screen/bar_look.h"
#include "screen/base_navigation_vc.h"
#include "screen/base_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace screen_bar_look_test {
namespace {

const kit::Color kGreen = kit::Color::rgb(0, 160, 80);
const kit::Color kBlue = kit::Color::rgb(58, 164, 249);
const kit::Color kRed = kit::Color::rgb(215, 0, 41);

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
        setTitle("base");
        styleBar(*this, look_);
    }

  private:
    std::optional<BarLook> look_;
};

// A screen that puts a red title on whatever bar it finds each time it shows,
// as the card list and the tender do.
class RedTitledScreen : public BaseVC {
  public:
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        setTitle("red");
    }
    void viewWillAppear(bool animated) override {
        BaseVC::viewWillAppear(animated);
        kit::TextAttributes title;
        title.foregroundColor = kRed;
        navigationController()->navigationBar()->setTitleTextAttributes(title);
    }
};

// A screen that shows another base screen inside its own view, the child's
// white page reaching up to the top of the screen.
class ParentScreen : public BaseScreen {
  public:
    explicit ParentScreen(BarLook look) : BaseScreen(std::move(look)) {}
    void viewDidLoad() override {
        BaseScreen::viewDidLoad();
        addChildViewController(child);
        child->view()->setFrame(kit::Rect(0, -64, 375, 200));
        child->view()->backgroundColor = kit::Color::whiteColor();
        view()->addSubview(child->view());
        child->didMoveToParentViewController(this);
    }
    std::shared_ptr<BaseScreen> child = kit::make<BaseScreen>();
};

class ScreenBarLookTest : public kit::testing::TestCase {
  protected:
    // The back item's title and the tab bar's withheld item ask the navigator.
    const std::shared_ptr<testing::TestNavigator> navigator = testing::installTestNavigator();
    ScreenBarLookTest() { kit::Application::shared().reset(); }
    ~ScreenBarLookTest() override {
        advance(1);
        kit::Application::shared().reset();
    }

    void show(const std::shared_ptr<kit::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        advance(1);
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
};

// A container as the client makes them, in the key window, with a root that
// takes the white bar with the red title.
class SharedBarTest : public ScreenBarLookTest {
  protected:
    SharedBarTest() { show(navigation); }

    BarLook shown() const { return BarLook::of(*navigation->navigationBar()); }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, true);
        advance(1);
    }
    void pop() {
        navigation->popViewController(true);
        advance(1);
    }
    kit::Color titleColour() const {
        const auto title = std::dynamic_pointer_cast<kit::Label>(navigation->navigationBar()->titleView());
        return title ? title->textColor : kit::Color::clear();
    }

    std::shared_ptr<BaseScreen> root = kit::make<BaseScreen>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(root);
};

// The bar belongs to the container: a look a screen sets stays after the
// screen is closed, for the screen below and for the screens after it that
// set none, until another screen sets its own. The root's white bar keeps its
// red title.
TEST_F(SharedBarTest, ALookStaysAfterItsScreenClosesUntilAnotherSetsItsOwn) {
    EXPECT_EQ(shown().barTintColor, kit::Color::whiteColor());
    EXPECT_EQ(titleColour(), kRed);

    push(kit::make<BaseScreen>(colouredLook(kGreen)));
    EXPECT_EQ(shown(), colouredLook(kGreen));
    pop();
    EXPECT_EQ(shown(), colouredLook(kGreen));
    EXPECT_EQ(titleColour(), kit::Color::whiteColor());

    push(kit::make<BaseScreen>());
    EXPECT_EQ(shown(), colouredLook(kGreen));
    push(kit::make<BaseScreen>(colouredLook(kBlue)));
    EXPECT_EQ(shown(), colouredLook(kBlue));
    pop();
    pop();
    EXPECT_EQ(shown(), colouredLook(kBlue));
}

// A screen that sets only part of the look (its title's colour) lays it over
// the bar it finds each time it shows, and leaves it there when it closes:
// the screen below keeps its own bar colour under that title until a screen
// sets a title of its own.
TEST_F(SharedBarTest, APartOfTheLookAScreenSetsStaysOverTheBarBelowAfterItCloses) {
    push(kit::make<BaseScreen>(colouredLook(kGreen)));
    push(kit::make<RedTitledScreen>());
    EXPECT_EQ(shown().barTintColor, kGreen);
    EXPECT_EQ(titleColour(), kRed);
    push(kit::make<BaseScreen>(colouredLook(kBlue)));
    EXPECT_EQ(titleColour(), kit::Color::whiteColor());
    pop();
    EXPECT_EQ(shown().barTintColor, kBlue);
    EXPECT_EQ(titleColour(), kRed);
    const BarLook left = shown();
    pop();
    EXPECT_EQ(shown(), left);
    EXPECT_EQ(titleColour(), kRed);
}

// A screen that hides the bar and shows its page, or a picture at the top of
// its page, behind the status bar; it sets no status-bar style of its own.
class BarlessScreen : public PlainViewController {
  public:
    BarlessScreen(kit::Color page, bool picture) : page_(page), picture_(picture) {}
    void viewDidLoad() override {
        PlainViewController::viewDidLoad();
        view()->backgroundColor = page_;
        if (picture_) {
            auto top = kit::make<kit::ImageView>(kit::Rect(0, 0, 375, 120));
            top->image = kit::Image::named("nav_back");
            view()->addSubview(top);
        }
    }
    void viewWillAppear(bool animated) override {
        PlainViewController::viewWillAppear(animated);
        if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    }

  private:
    kit::Color page_;
    bool picture_;
};

// The status bar keeps its light style where its white reads on what lies
// behind it, and takes the dark one where it would not; a picture behind it
// leaves it as it was.
TEST_F(ScreenBarLookTest, TheStatusBarTakesTheStyleThatReadsOnWhatLiesBehindIt) {
    using Make = std::function<std::shared_ptr<kit::ViewController>()>;
    struct Case {
        const char* what;
        Make make;
        std::optional<kit::StatusBarStyle> style;  // none: left as it was
    };
    const Case cases[] = {
        {"the red strip over the white bar",
         [] { return kit::make<BaseNavigationVC>(kit::make<BaseScreen>()); },
         kit::StatusBarStyle::LightContent},
        {"a white bar without a strip",
         [] { return kit::make<kit::NavigationController>(kit::make<BaseScreen>()); },
         kit::StatusBarStyle::Default},
        {"a blue bar",
         [] { return kit::make<kit::NavigationController>(kit::make<BaseScreen>(colouredLook(kBlue))); },
         kit::StatusBarStyle::LightContent},
        {"a bar of no colour of its own",
         [] { return kit::make<kit::NavigationController>(kit::make<PlainViewController>()); },
         kit::StatusBarStyle::Default},
        {"a white page under a hidden bar",
         [] {
             return kit::make<kit::NavigationController>(
                 kit::make<BarlessScreen>(kit::Color::whiteColor(), false));
         },
         kit::StatusBarStyle::Default},
        {"a blue page under a hidden bar",
         [] { return kit::make<kit::NavigationController>(kit::make<BarlessScreen>(kBlue, false)); },
         kit::StatusBarStyle::LightContent},
        {"a white page shown without a container",
         [] { return kit::make<BarlessScreen>(kit::Color::whiteColor(), false); },
         kit::StatusBarStyle::Default},
        {"a picture at the top of the page",
         [] {
             return kit::make<kit::NavigationController>(
                 kit::make<BarlessScreen>(kit::Color::whiteColor(), true));
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        for (const auto before : {kit::StatusBarStyle::LightContent, kit::StatusBarStyle::Default}) {
            SCOPED_TRACE(std::string(c.what) +
                         (before == kit::StatusBarStyle::Default ? ", dark before" : ""));
            kit::Application::shared().setStatusBarStyle(before);
            show(c.make());
            EXPECT_EQ(kit::Application::shared().statusBarStyle(), c.style.value_or(before));
        }
    }
}

// A screen inside another leaves the status bar to its parent: the child's
// white page over the status bar does not turn it dark on the parent's blue
// bar.
TEST_F(ScreenBarLookTest, AScreenInsideAnotherLeavesTheStatusBarToItsParent) {
    auto parent = kit::make<ParentScreen>(colouredLook(kBlue));
    show(kit::make<kit::NavigationController>(parent));
    ASSERT_EQ(parent->child->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
}

}  // namespace
}  // namespace screen_bar_look_test
}  // namespace mw

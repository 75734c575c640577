#include "screen_gallery.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/widgets/view_dump.h"

namespace frontend {
namespace screen_gallery_test {
namespace {

using testing::FrontEndTest;

// A screen with one label, to open.
class Note : public kit::ViewController {
  public:
    void viewDidLoad() override {
        auto label = kit::make<kit::Label>(kit::Rect(10, 10, 100, 20));
        label->setText("note");
        view()->addSubview(label);
    }
};

class Blank : public kit::ViewController {};

// A screen that asks for a login as it loads, as a screen for a logged-in user does.
class Prompting : public kit::ViewController {
  public:
    void viewDidLoad() override {
        kit::make<kit::AlertView>("登录提示", "请先登录！", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                  std::vector<std::string>{"确定"})
            ->show();
    }
};

class Further : public kit::ViewController {};
class Cover : public kit::ViewController {};

// A screen a user goes on from: "更多" pushes the next screen on its
// container, "打开" presents one over it. It has no back button of its own,
// as the client's tab screens and result screens have none.
class GoingOn : public kit::ViewController {
  public:
    void viewDidLoad() override {
        navigationItem()->setHidesBackButton(true);
        addButton("更多", 100, &GoingOn::more);
        addButton("打开", 160, &GoingOn::open);
    }

  private:
    void addButton(const std::string& title, double y, void (GoingOn::*action)()) {
        auto button = kit::make<kit::Button>(kit::Rect(20, y, 200, 44));
        button->setTitle(title, kit::ControlState::Normal);
        button->addTarget(sharedAs<GoingOn>(), action, kit::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
    void more() { navigationController()->pushViewController(kit::make<Further>(), true); }
    void open() { presentViewController(kit::make<Cover>(), true); }
};

// A screen that asks for a login as it loads and goes back by itself when
// the prompt is cancelled.
class Asking : public kit::ViewController, public kit::AlertViewDelegate {
  public:
    void viewDidLoad() override {
        kit::make<kit::AlertView>("登录提示", "请先登录！",
                                  std::weak_ptr<kit::AlertViewDelegate>(sharedAs<Asking>()), "取消",
                                  std::vector<std::string>{"确定"})
            ->show();
    }
    void alertViewDidDismissWithButtonIndex(kit::AlertView& /*alert*/, int buttonIndex) override {
        if (buttonIndex == 0) navigationController()->popViewController(true);
    }
};

// One button on the screen's view, its action on the screen.
template <class Screen>
void addButton(Screen& screen, const std::string& title, void (Screen::*action)()) {
    auto button = kit::make<kit::Button>(kit::Rect(20, 100, 200, 44));
    button->setTitle(title, kit::ControlState::Normal);
    button->addTarget(screen.template sharedAs<Screen>(), action, kit::ControlEvent::TouchUpInside);
    screen.view()->addSubview(button);
}

// A screen with one button that counts its taps: it shows only if a tap
// reaches it through the window.
class Counting : public kit::ViewController {
  public:
    void viewDidLoad() override { addButton(*this, "数一下", &Counting::count); }
    int taps = 0;

  private:
    void count() { ++taps; }
};

// A presented screen with its own close button, as the client's modal screens have.
class SelfClosing : public kit::ViewController {
  public:
    void viewDidLoad() override { addButton(*this, "关闭", &SelfClosing::close); }

  private:
    void close() { dismissViewController(true); }
};

GalleryEntry entry(std::string name, Presentation presentation,
                   std::function<std::shared_ptr<kit::ViewController>()> make) {
    return {std::move(name), "a label", presentation, std::move(make)};
}

TEST(ScreenGallery, RegistersNamedScreensOnceEach) {
    ScreenGallery gallery;
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    gallery.add(entry("Blank", Presentation::Present, [] { return kit::make<Blank>(); }));
    EXPECT_THROW(gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); })),
                 std::invalid_argument);
    EXPECT_THROW(gallery.add(entry("", Presentation::Push, [] { return kit::make<Note>(); })),
                 std::invalid_argument);
    EXPECT_THROW(gallery.add(entry("NoFactory", Presentation::Push, nullptr)), std::invalid_argument);
    EXPECT_EQ(gallery.list(), kit::Json::parse(R"([{"name":"Note","label":"a label","modal":false},
                                                   {"name":"Blank","label":"a label","modal":true}])"));
    EXPECT_NE(gallery.find("Blank"), nullptr);
    EXPECT_EQ(gallery.find("Missing"), nullptr);
}

TEST(ScreenGallery, CountsWhatADumpDraws) {
    struct Case {
        const char* dump;
        int drawn;
    };
    const Case cases[] = {
        {R"({"class":"UIView","frame":[0,0,1,1]})", 0},
        {R"({"class":"UIView","frame":[0,0,1,1],"background":[1,1,1,1]})", 1},
        {R"({"class":"UIView","frame":[0,0,1,1],"background":[1,1,1,0]})", 0},
        {R"({"class":"UIView","frame":[0,0,1,1],"borderWidth":1,"borderColor":[0,0,0,1]})", 1},
        {R"({"class":"UILabel","frame":[0,0,1,1],"text":""})", 0},
        {R"({"class":"UILabel","frame":[0,0,1,1],"text":"登录"})", 1},
        {R"({"class":"UITextField","frame":[0,0,1,1],"text":"","placeholder":"手机号"})", 1},
        {R"({"class":"UIImageView","frame":[0,0,1,1],"image":"logo"})", 1},
        {R"({"class":"UISwitch","frame":[0,0,1,1],"on":false})", 1},
        {R"({"class":"UIView","frame":[0,0,1,1],"drawing":[{"op":"fill","path":[["M",0,0]]}]})", 1},
        // Hidden or transparent views draw nothing, nor does anything in them.
        {R"({"class":"UILabel","frame":[0,0,1,1],"text":"a","hidden":true})", 0},
        {R"({"class":"UIView","frame":[0,0,1,1],"alpha":0,"subviews":[{"class":"UILabel","frame":[0,0,1,1],"text":"a"}]})",
         0},
        {R"({"class":"UIView","frame":[0,0,1,1],"subviews":[{"class":"UILabel","frame":[0,0,1,1],"text":"a"},
            {"class":"UIView","frame":[0,0,1,1],"background":[0,0,0,1]}]})",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenGallery::drawnCount(kit::Json::parse(c.dump)), c.drawn) << c.dump;
}

class ScreenGalleryTest : public FrontEndTest {
  protected:
    std::shared_ptr<kit::NavigationController> homeNavigation() {
        auto tabs = mw::TabViewController::shareTableView();
        return std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController());
    }
    ScreenGallery gallery;
};

// A screen for a navigation container goes on the one of the tab that shows;
// a modal one is presented over everything; closing takes each back in turn.
TEST_F(ScreenGalleryTest, OpensOverTheCurrentTabAndClosesInTurn) {
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    gallery.add(entry("Blank", Presentation::Present, [] { return kit::make<Blank>(); }));
    ASSERT_EQ(screenClass(), "HomeViewController");

    const kit::Json pushed = gallery.open("Note");
    EXPECT_EQ(pushed["presentation"], "pushed");
    EXPECT_EQ(pushed["drawn"], 1);  // its label
    EXPECT_GT(pushed["shown"].get<int>(), 1);
    advance(1);
    EXPECT_EQ(homeNavigation()->viewControllers().size(), 2u);
    EXPECT_EQ(screenClass(), "Note");

    const kit::Json presented = gallery.open("Blank");
    EXPECT_EQ(presented["presentation"], "presented");
    EXPECT_EQ(presented["drawn"], 0);
    advance(1);
    EXPECT_EQ(screenClass(), "Blank");
    // Over a presented screen that has no navigation container, a screen for
    // one comes in a container of its own.
    EXPECT_EQ(gallery.open("Note")["presentation"], "presented");
    advance(1);
    EXPECT_EQ(screenClass(), "Note");

    for (const char* back : {"Blank", "Note", "HomeViewController"}) {
        EXPECT_TRUE(gallery.closeLast()["ok"]);
        advance(1);
        EXPECT_EQ(screenClass(), back);
    }
    EXPECT_FALSE(gallery.closeLast()["ok"]);
}

// Closing a screen takes back where the user went from it too, a screen
// pushed over it or one presented over it, and comes back through the
// screens opened before it to where the user was: none is left up with no
// way back.
TEST_F(ScreenGalleryTest, ClosingTakesBackWhereTheUserWentFromTheScreen) {
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    gallery.add(entry("GoingOn", Presentation::Push, [] { return kit::make<GoingOn>(); }));
    gallery.add(entry("GoingOnPresented", Presentation::Present, [] { return kit::make<GoingOn>(); }));
    struct Case {
        const char* entry;
        const char* button;
        const char* reached;
    };
    const Case cases[] = {
        {"GoingOn", "更多", "Further"},
        {"GoingOn", "打开", "Cover"},
        {"GoingOnPresented", "打开", "Cover"},
    };
    kit::testing::Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.button);
        ASSERT_TRUE(gallery.open("Note")["ok"]);
        advance(1);
        ASSERT_TRUE(gallery.open(c.entry)["ok"]);
        advance(1);
        ASSERT_TRUE(driver.tapButton(c.button));
        advance(1);
        ASSERT_EQ(screenClass(), c.reached);

        for (const char* back : {"Note", "HomeViewController"}) {
            EXPECT_TRUE(gallery.closeLast()["ok"]) << "to " << back;
            advance(1);
            EXPECT_EQ(screenClass(), back);
        }
        EXPECT_FALSE(gallery.closeLast()["ok"]);
        EXPECT_EQ(homeNavigation()->viewControllers().size(), 1u);
        EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);
    }
}

// Opened at once after a close, or over an open, that is still animating,
// a screen lands where it shows once the animation ends, whichever way it
// opens, and a tap reaches it.
TEST_F(ScreenGalleryTest, AScreenOpenedWhileAnotherAnimatesShowsAndTakesTaps) {
    std::shared_ptr<Counting> counting;
    const auto makeCounting = [&counting] { return counting = kit::make<Counting>(); };
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    // Presented in a navigation container, as the client presents its modal screens.
    gallery.add(entry("Modal", Presentation::Present,
                      [] { return kit::make<kit::NavigationController>(kit::make<Note>()); }));
    gallery.add(entry("Menu", Presentation::MenuContent, [] { return kit::make<Note>(); }));
    gallery.add(entry("Counting", Presentation::Push, makeCounting));
    gallery.add(entry("CountingModal", Presentation::Present, makeCounting));
    gallery.add(entry("CountingMenu", Presentation::MenuContent, makeCounting));
    struct Case {
        const char* first;
        bool closeFirst;
        const char* second;
        const char* presentation;
    };
    const Case cases[] = {
        {"Modal", true, "Counting", "pushed"},
        {"Modal", true, "CountingModal", "presented"},
        {"Modal", true, "CountingMenu", "menu content"},
        {"Note", true, "Counting", "pushed"},
        {"Note", true, "CountingModal", "presented"},
        {"Menu", true, "Counting", "pushed"},
        {"Menu", true, "CountingMenu", "menu content"},
        // Over a modal screen still coming in, a screen goes on it.
        {"Modal", false, "Counting", "pushed"},
        {"Modal", false, "CountingModal", "presented"},
        {"Modal", false, "CountingMenu", "presented"},
    };
    kit::testing::Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + (c.closeFirst ? " closed, then " : " opening, then ") + c.second);
        ASSERT_TRUE(gallery.open(c.first)["ok"]);
        if (c.closeFirst) {
            advance(1);
            ASSERT_TRUE(gallery.closeLast()["ok"]);
        }
        const kit::Json opened = gallery.open(c.second);
        EXPECT_EQ(opened["ok"], true) << opened.dump();
        EXPECT_EQ(opened["presentation"], c.presentation);
        advance(1);
        EXPECT_EQ(screenClass(), "Counting");
        EXPECT_TRUE(driver.tapButton("数一下")) << driver.lastRefusal();
        EXPECT_EQ(counting->taps, 1);

        while (gallery.closeLast()["ok"]) advance(1);
        advance(1);
        EXPECT_EQ(screenClass(), "HomeViewController");
        EXPECT_EQ(homeNavigation()->viewControllers().size(), 1u);
        EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);
    }
}

// A screen the user is closing is closed already: the gallery's close at
// once after it takes back the screen opened before, and one close after
// another takes each back in turn.
TEST_F(ScreenGalleryTest, ClosingWhileAScreenGoesAwayTakesBackTheOneBefore) {
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    gallery.add(entry("Modal", Presentation::Present,
                      [] { return kit::make<kit::NavigationController>(kit::make<Note>()); }));
    gallery.add(entry("SelfClosing", Presentation::Present, [] { return kit::make<SelfClosing>(); }));
    kit::testing::Driver driver;

    ASSERT_TRUE(gallery.open("Note")["ok"]);
    advance(1);
    ASSERT_TRUE(gallery.open("SelfClosing")["ok"]);
    advance(1);
    ASSERT_TRUE(driver.tapButton("关闭"));
    EXPECT_TRUE(gallery.closeLast()["ok"]);
    advance(1);
    EXPECT_EQ(screenClass(), "HomeViewController");
    EXPECT_FALSE(gallery.closeLast()["ok"]);

    ASSERT_TRUE(gallery.open("Modal")["ok"]);
    advance(1);
    ASSERT_TRUE(gallery.open("SelfClosing")["ok"]);
    advance(1);
    EXPECT_TRUE(gallery.closeLast()["ok"]);
    EXPECT_TRUE(gallery.closeLast()["ok"]);
    advance(1);
    EXPECT_EQ(screenClass(), "HomeViewController");
    EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);
    EXPECT_TRUE(homeNavigation()->isAppearing());
    EXPECT_FALSE(gallery.closeLast()["ok"]);
}

// A screen its own prompt's answer takes away is closed: the screen opened
// before it stays.
TEST_F(ScreenGalleryTest, AScreenItsPromptTookAwayLeavesTheOneBeforeIt) {
    gallery.add(entry("Note", Presentation::Push, [] { return kit::make<Note>(); }));
    gallery.add(entry("Asking", Presentation::Push, [] { return kit::make<Asking>(); }));
    ASSERT_TRUE(gallery.open("Note")["ok"]);
    advance(1);
    ASSERT_TRUE(gallery.open("Asking")["ok"]);
    advance(1);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);

    EXPECT_TRUE(gallery.closeLast()["ok"]);
    advance(1);
    EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
    EXPECT_EQ(screenClass(), "Note");
    EXPECT_TRUE(gallery.closeLast()["ok"]);
    advance(1);
    EXPECT_EQ(screenClass(), "HomeViewController");
}

TEST_F(ScreenGalleryTest, ClosingAScreenTakesBackTheAlertsItRaisedOnly) {
    auto earlier = kit::make<kit::AlertView>("提示", "earlier", std::weak_ptr<kit::AlertViewDelegate>(),
                                             "确定", std::vector<std::string>{});
    earlier->show();
    gallery.add(entry("Prompting", Presentation::Push, [] { return kit::make<Prompting>(); }));
    ASSERT_TRUE(gallery.open("Prompting")["ok"]);
    advance(1);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 2u);
    ASSERT_TRUE(gallery.closeLast()["ok"]);
    advance(1);
    EXPECT_EQ(kit::AlertView::visibleAlerts(), (std::vector<std::shared_ptr<kit::AlertView>>{earlier}));
}

TEST_F(ScreenGalleryTest, ReportsWhatItCannotOpen) {
    gallery.add(entry("Throws", Presentation::Push,
                      []() -> std::shared_ptr<kit::ViewController> { throw std::runtime_error("no data"); }));
    gallery.add(entry("Nothing", Presentation::Push, [] { return std::shared_ptr<kit::ViewController>(); }));
    for (const char* name : {"Throws", "Nothing", "Missing"}) {
        const kit::Json result = gallery.open(name);
        EXPECT_FALSE(result["ok"]) << name;
        EXPECT_NE(result["error"].get<std::string>().find(name), std::string::npos) << result.dump();
    }
    EXPECT_EQ(screenClass(), "HomeViewController");
}

// The client's screens that draw nothing of their own until a reply has
// come, which the test below leaves unanswered.
const std::map<std::string, std::string>& drawNothingUnanswered() {
    static const std::map<std::string, std::string> screens = {
        {"ScreenViewOneController",
         "a filter panel: its options show once the server's loan products have come"},
        {"CreditScreenViewController",
         "a filter panel: its options show once the server's loan products have come"},
    };
    return screens;
}

// Every screen of the client opens with its demo inputs, is the screen its
// entry names (a screen's second mode is named "<class>-<mode>"), draws in
// its own view (its bar and the screens under it aside), and goes again.
TEST_F(ScreenGalleryTest, EveryClientScreenOpensAsItsEntryNamesIt) {
    registerClientScreens(gallery);
    EXPECT_EQ(gallery.entries().size(), 198u);
    for (const auto& each : gallery.entries()) {
        const kit::Json result = gallery.open(each.name);
        ASSERT_TRUE(result["ok"]) << each.name << ": " << result.dump();
        advance(1);
        EXPECT_EQ(screenClass(), each.name.substr(0, each.name.find('-')));
        const int drawn =
            ScreenGallery::drawnCount(testing::visibleScreen(window()->rootViewController())->view()->dump());
        if (const auto blank = drawNothingUnanswered().find(each.name);
            blank != drawNothingUnanswered().end()) {
            EXPECT_EQ(drawn, 0) << each.name << " draws before its reply, yet is listed as " << blank->second;
        } else {
            EXPECT_GT(drawn, 0) << each.name << " draws nothing in its own view";
        }
        EXPECT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
        EXPECT_EQ(screenClass(), "HomeViewController") << "after " << each.name;
    }
}

}  // namespace
}  // namespace screen_gallery_test
}  // namespace frontend

/*
 * Runs the Events tab inside the main container and checks its table, the pages its entries open,
 * the account icon and the swipe that opens the side menu. showTabs has to run first, because it
 * fills the members that the other helpers and the tests read. From there a test taps an entry on
 * the root screen, lets the transition time pass and looks at the top of the Events stack. Whether
 * a user is logged in is decided by app->userInfo, which tests change between taps. Tests that
 * open several pages pop back to the root each time, so that the next tap starts from the same
 * screen.
 */
#include "info/active_channel_vc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "events_fixture.h"
#include "info/rate_increase_vc.h"
#include "info/smash_egg_vc.h"
#include "info/turntable_vc.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/main_screen.h"

namespace mw {
namespace active_channel_vc_test {
namespace {

class EventsTabTest : public testing::EventsTestCase {
  protected:
    // The main container as the app builds it, on the Events tab.
    void showTabs() {
        // The tab controller is a shared instance. The base fixture resets it around each test, so
        // the selected tab and the stacks do not carry over.
        tabs = TabViewController::shareTableView();
        container = kit::make<kit::SideMenuController>(tabs, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        tabs->setSelectedIndex(2);
        drain();
        // Index 2 is the tab selected above. Its first controller is the Events screen itself, so
        // root keeps pointing at it while pages are pushed on top.
        events = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(2));
        root = std::dynamic_pointer_cast<ActiveChannelVC>(events->viewControllers().front());
    }
    // Each entry has a section of its own, so the section alone picks it and the row is 0. The
    // result says whether the driver could make the tap, not whether a page opened.
    [[nodiscard]] bool tapEntry(int section) {
        return driver.tapRow(root->tableView, kit::IndexPath{section, 0});
    }
    std::shared_ptr<kit::ViewController> top() const { return events->topViewController(); }
    // Returns null when the top controller is not a Page, so callers check the result before using
    // it. The first load is finished here, which means that a later isLoading() speaks of a load
    // the test itself started. The tap is checked with EXPECT because gtest's ASSERT macros need a
    // function returning void.
    template <class Page>
    std::shared_ptr<Page> openPage(int section) {
        EXPECT_TRUE(tapEntry(section));
        advance(kit::ViewController::transitionDuration);
        auto page = std::dynamic_pointer_cast<Page>(top());
        if (page) page->webView->finishLoad();
        return page;
    }

    // Null until showTabs runs, as are the three members below.
    std::shared_ptr<TabViewController> tabs;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::NavigationController> events;
    std::shared_ptr<ActiveChannelVC> root;
};

TEST_F(EventsTabTest, APictureAndThreeEntriesOneASection) {
    showTabs();
    auto& table = *root->tableView;
    ASSERT_EQ(table.numberOfSections(), 4);
    table.layoutIfNeeded();
    auto picture = table.cellForRowAtIndexPath({0, 0});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->reuseIdentifier(), "cell");
    EXPECT_EQ(picture->selectionStyle, kit::TableViewCellSelectionStyle::None);
    auto image = kit::testing::Driver(picture).find<kit::ImageView>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image->name(), "active");
    EXPECT_EQ(image->frame().height(), 160);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 160);

    const char* titles[] = {"幸运大抽奖", "砸蛋活动", "加息劵"};
    // Section 0 is the picture, so the titles are shifted by one: section 3 is compared with
    // titles[2].
    for (int section = 1; section < 4; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table.numberOfRowsInSection(section), 1);
        auto cell = table.cellForRowAtIndexPath({section, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), "cellStr");
        EXPECT_EQ(cell->textLabel()->text(), titles[section - 1]);
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(table.rectForRowAtIndexPath({section, 0}).height(), 44);
    }
}

TEST_F(EventsTabTest, EachEntryOpensItsPageForALoggedInUserOnly) {
    struct Case {
        int section;
        // Tells by a cast whether the controller on top is the page this section should open.
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> is;
    };
    const Case cases[] = {
        {1, [](const auto& shown) { return std::dynamic_pointer_cast<TurntableVC>(shown) != nullptr; }},
        {2, [](const auto& shown) { return std::dynamic_pointer_cast<SmashEggVC>(shown) != nullptr; }},
        {3, [](const auto& shown) { return std::dynamic_pointer_cast<RateIncreaseVC>(shown) != nullptr; }},
    };
    showTabs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // The logged-out round comes first and pushes nothing, so the logged-in round still taps
        // on the root screen.
        for (const bool loggedIn : {false, true}) {
            // Clears the message of an earlier round, so the text read below comes from this tap.
            dismissBanner();
            if (loggedIn)
                logIn("10086");
            else
                app->userInfo = nullptr;
            ASSERT_TRUE(tapEntry(c.section));
            advance(kit::ViewController::transitionDuration);
            if (!loggedIn) {
                EXPECT_EQ(top(), root);
                EXPECT_EQ(bannerText(), "请先登录");
                continue;
            }
            EXPECT_TRUE(c.is(top()));
            EXPECT_TRUE(top()->hidesBottomBarWhenPushed);
            // The next case taps the root's table again, so the opened page has to leave the stack
            // first.
            events->popToRootViewController(false);
            drain();
        }
    }
    // A user held without an id counts as logged out for the entries.
    logIn("");
    ASSERT_TRUE(tapEntry(3));
    // The last round of the loop began by dismissing the banner, so this text is not left over
    // from a logged-out round.
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(top(), root);

    // The picture opens nothing and never asks for a login.
    app->userInfo = nullptr;
    dismissBanner();
    EXPECT_TRUE(tapEntry(0)) << driver.lastRefusal();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(top(), root);
}

TEST_F(EventsTabTest, TheGamePagesLoadTheServersPageForTheUser) {
    struct Case {
        int section;
        const char* title;
        const char* userId;
        const char* address;
    };
    // In the last case '&' becomes %26 and '=' becomes %3D, so "7&userId=1" stays one value and
    // the address still has a single userId.
    const Case cases[] = {
        {1, "幸运大抽奖", "1024", "http://server.test/m/cellPhoneZpApp?userId=1024"},
        {2, "砸蛋活动", "1024", "http://server.test/m/activityEggApp?userId=1024"},
        // An id cannot add to the query.
        {1, "幸运大抽奖", "7&userId=1", "http://server.test/m/cellPhoneZpApp?userId=7%26userId%3D1"},
    };
    showTabs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        logIn(c.userId);
        ASSERT_TRUE(tapEntry(c.section));
        advance(kit::ViewController::transitionDuration);
        auto page = std::dynamic_pointer_cast<EventPageVC>(top());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), c.title);
        // Opening a page loads exactly once. The page is reached without openPage, so nothing but
        // the tap has touched the web view.
        ASSERT_EQ(page->webView->loads().size(), 1u);
        EXPECT_EQ(page->webView->request().url, c.address);
        EXPECT_TRUE(page->webView->scalesPageToFit);
        const kit::Size screen = mainScreenSize();
        EXPECT_EQ(page->webView->frame(), kit::Rect(0, 0, screen.width, screen.height - 64));
        events->popToRootViewController(false);
        drain();
    }
}

TEST_F(EventsTabTest, AnInvestLinkInTheEggPageSelectsTheInvestmentTabAndStillLoads) {
    showTabs();
    // The second link has the invest path inside its query, so the match is not limited to the
    // path of the address.
    const std::string links[] = {"http://server.test/m/goAppInvestPage",
                                 "http://server.test/m/activity?next=/m/goAppInvestPage&from=egg"};
    for (const auto& link : links) {
        SCOPED_TRACE(link);
        // The round before left the investment tab selected, and the egg page is opened from
        // Events.
        tabs->setSelectedIndex(2);
        auto egg = openPage<SmashEggVC>(2);
        ASSERT_NE(egg, nullptr);
        // The link does two things at once: the tab changes, and the navigation is still accepted,
        // so the page goes on to load it.
        EXPECT_TRUE(egg->webView->navigate(link));
        EXPECT_EQ(tabs->selectedIndex(), 1);
        EXPECT_EQ(container->contentViewController(), tabs);
        EXPECT_EQ(egg->webView->request().url, link);
        EXPECT_TRUE(egg->webView->isLoading());
        // The egg page stays on the Events stack.
        EXPECT_EQ(top(), egg);
        events->popToRootViewController(false);
        drain();
    }
    // Any other link leaves the tab as it is.
    tabs->setSelectedIndex(2);
    auto egg = openPage<SmashEggVC>(2);
    EXPECT_TRUE(egg->webView->navigate("http://server.test/m/prize"));
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

TEST_F(EventsTabTest, TheWheelPageTakesTheInvestLinkAsAnyOther) {
    showTabs();
    auto wheel = openPage<TurntableVC>(1);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->webView->navigate("http://server.test/m/goAppInvestPage"));
    // The same link moves the egg page's user to tab 1. Here the tab stays at 2 and the link
    // merely loads.
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(wheel->webView->request().url, "http://server.test/m/goAppInvestPage");
}

TEST_F(EventsTabTest, TheGamePagesLoadWebAddressesOnly) {
    showTabs();
    // The last address contains the invest path under another scheme. It must be refused without
    // changing the tab, so the scheme decides before the path does.
    const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "tel://13800138000",
                             "mwapp://goAppInvestPage/m/goAppInvestPage"};
    for (const int section : {1, 2}) {
        SCOPED_TRACE(section);
        auto page = openPage<EventPageVC>(section);
        ASSERT_NE(page, nullptr);
        // A refused address must leave the current request alone, so each attempt is compared with
        // the address shown before.
        const std::string shown = page->webView->request().url;
        for (const char* address : refused) {
            EXPECT_FALSE(page->webView->navigate(address)) << address;
            EXPECT_EQ(page->webView->request().url, shown);
        }
        EXPECT_EQ(tabs->selectedIndex(), 2);
        // The scheme is matched without regard to case.
        EXPECT_TRUE(page->webView->navigate("HTTPS://server.test/m/rules"));
        events->popToRootViewController(false);
        drain();
    }
}

// The user stays null throughout, so the icon has to follow the two notifications and not
// app->userInfo. Tab 0 is selected to show that the Events screen listens while it is not the one
// showing.
TEST_F(EventsTabTest, TheAccountIconFollowsLoginAndLogoutWhileAnotherTabShows) {
    app->userInfo = nullptr;
    showTabs();
    tabs->setSelectedIndex(0);
    drain();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("loginSuccess");
    EXPECT_EQ(root->accountImageStr, "ic_account_hight");
    EXPECT_EQ(root->leftButton->currentImage()->name(), "ic_account_hight");
    center.post("exitSuccess");
    EXPECT_EQ(root->accountImageStr, "ic_account_normal");
    EXPECT_EQ(root->leftButton->currentImage()->name(), "ic_account_normal");
}

TEST_F(EventsTabTest, ASwipeOpensTheMenuOnlyStraightToTheRightAndForAUser) {
    struct Case {
        bool loggedIn;
        kit::Point velocity;
        bool opens;
    };
    // The menu opens for a velocity with x above zero and y exactly zero: {300, 0} opens it, while
    // {300, 1} is already too slanted. The last case repeats the good swipe with no user.
    const Case cases[] = {
        {true, {300, 0}, true}, {true, {300, 1}, false},  {true, {-300, 0}, false},
        {true, {0, 0}, false},  {false, {300, 0}, false},
    };
    showTabs();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.velocity.x) + "," + ::testing::PrintToString(c.velocity.y));
        if (c.loggedIn)
            logIn("10086");
        else
            app->userInfo = nullptr;
        // A case that opened the menu would otherwise make the next one see it as open. The wait
        // lets the hiding animation end before the swipe.
        container->hideMenuViewController();
        advance(kit::SideMenuController::animationDuration);
        // The distance is the same in every case, so only the velocity and the login make the
        // difference.
        ASSERT_TRUE(driver.pan(root->view(), {120, 0}, c.velocity));
        EXPECT_EQ(container->isMenuVisible(), c.opens);
    }
}

}  // namespace
}  // namespace active_channel_vc_test
}  // namespace mw

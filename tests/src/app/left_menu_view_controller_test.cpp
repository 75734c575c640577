/*
 * Runs the side menu in its real container and key window and checks its header, the screens its
 * rows open, log-out, the silent re-login and the seeding of the shortcut table. State passes
 * through the delegate's userInfo: a test sets it, and the menu picks it up when it is made or
 * when "update" is posted. showContainer() builds the shared tabs, menu and window and leaves the
 * menu open, so it precedes every tap. For the re-login, "update2" makes the menu send a request,
 * drain() lets the queued work run, and the test answers through the transport by hand.
 */
#include "app/left_menu_view_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "account/account_info_view_controller.h"
#include "account/bill_manage_view_controller.h"
#include "account/capital_view_controller.h"
#include "account/two_code_view_controller.h"
#include "app/app_delegate.h"
#include "app/left_menu_cell.h"
#include "app/tab_view_controller.h"
#include "calculator/calculator_view_controller.h"
#include "common/user_set.h"
#include "funds/authorise_name_vc.h"
#include "funds/bank_card_manage_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "info/more_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "messages/system_message_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "security/accuont_safe_view_controller.h"
#include "signin/login_view_controller.h"
#include "src/net/net_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace left_menu_view_controller_test {
namespace {

// The main container as start-up builds it: the shared tabs as content and a
// new menu, in the key window.
class LeftMenuTest : public testing::NetTestCase {
  protected:
    // Application, shared tabs and image loader outlive a test, so all three are cleared first.
    // The delegate is installed after the reset, which could otherwise take it away again; `app`
    // already exists here because its member initialiser ran before this body.
    LeftMenuTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
        kit::Application::shared().setDelegate(app);
    }
    // Clears the same shared objects while window, container and delegate are still alive, since
    // members are destroyed after this body.
    ~LeftMenuTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
    }

    // The menu reads the user as it is made and shown: a test that wants it to start logged in
    // calls logIn() before this, while a user set later needs an "update" to appear.
    void showContainer() {
        tabs = TabViewController::shareTableView();
        menu = kit::make<LeftMenuViewController>();
        container = kit::make<kit::SideMenuController>(tabs, menu);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        openMenu();
    }

    // The slide-in is animated; without the advance the menu would still be moving when a test
    // taps a row.
    void openMenu() {
        container->presentMenuViewController();
        advance(kit::SideMenuController::animationDuration);
    }

    // Only plants a user record: no request goes out and no notification is posted, so a menu
    // already on screen keeps its old header. The returned pointer is the very object the delegate
    // holds, which lets tests alter it or compare identity later.
    std::shared_ptr<UserInfo> logIn(const std::string& name) {
        auto user = kit::make<UserInfo>();
        user->userName = name;
        user->userImg = "http://img.test/head/7.png";
        user->userId = "88";
        user->isLogin = "1";
        app->userInfo = user;
        return user;
    }

    // Sets the clock to a wall time read in GMT+0800.
    void at(const std::string& time) {
        // The zone is given explicitly, so the moment is the same whatever the device zone is. A
        // failed ASSERT leaves only this helper: the test would carry on with the clock unchanged,
        // but be marked failed.
        const auto moment = kit::parseDate(time, "yyyy-MM-dd HH:mm", kit::TimeZone::gmt8());
        ASSERT_TRUE(moment.has_value()) << time;
        clock().set(*moment);
    }

    // What the content of the container shows: the root of its navigation container.
    std::shared_ptr<kit::ViewController> contentScreen() const {
        // Null when the content is not a BaseNavigationVC, as with the plain container that info()
        // opens. front() requires at least one screen in the container.
        auto navigation = std::dynamic_pointer_cast<BaseNavigationVC>(container->contentViewController());
        return navigation ? navigation->viewControllers().front() : nullptr;
    }

    // The result says whether the tap reached the row. The advance runs either way and lets the
    // menu slide shut, so a second tapRow() needs openMenu() first.
    [[nodiscard]] bool tapRow(int row) {
        const bool tapped = driver.tapRow(menu->tableView, row);
        advance(kit::SideMenuController::animationDuration);
        return tapped;
    }

    // Names come in posting order since the last clearLog(), so tests clear the log just before
    // the step they examine.
    static std::vector<std::string> posted() {
        return kit::NotificationCenter::defaultCenter().postedNames();
    }

    // Used by the constructor, so it must have its value from the start; the four pointers after
    // it stay null until showContainer() fills them.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<TabViewController> tabs;
    std::shared_ptr<LeftMenuViewController> menu;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(LeftMenuTest, GreetsByTheHourInGmt8WhateverTheDeviceZone) {
    // Los Angeles is 16 hours behind GMT+8 on this date. The 10:00 case is 18:00 the day before
    // there, so a greeting taken from the device zone would be the afternoon one and fail.
    const kit::ScopedDeviceTimeZone elsewhere(kit::TimeZone::named("America/Los_Angeles"));
    logIn("lender88");
    showContainer();
    struct Case {
        const char* time;
        const char* greeting;
    };
    // Each pair holds the first and last minute of a band, which pins the changes at 10, 13 and 19
    // o'clock.
    const Case cases[] = {
        {"2024-03-05 00:00", "早上好!  lender88"}, {"2024-03-05 09:59", "早上好!  lender88"},
        {"2024-03-05 10:00", "上午好!  lender88"}, {"2024-03-05 12:59", "上午好!  lender88"},
        {"2024-03-05 13:00", "下午好!  lender88"}, {"2024-03-05 18:59", "下午好!  lender88"},
        {"2024-03-05 19:00", "晚上好!  lender88"}, {"2024-03-05 23:59", "晚上好!  lender88"},
    };
    for (const auto& c : cases) {
        at(c.time);
        // Moving the clock does not redraw the header; "update" makes the menu work out the
        // greeting again.
        kit::NotificationCenter::defaultCenter().post("update");
        EXPECT_EQ(menu->loginUser->text(), c.greeting) << c.time;
    }
}

TEST_F(LeftMenuTest, AMenuMadeWhileLoggedInGreetsAtOnce) {
    // Clock and user are set before the menu exists, and no "update" is posted, so the greeting
    // can only come from the menu's own set-up.
    at("2024-03-05 08:30");
    logIn("lender88");
    showContainer();
    EXPECT_TRUE(menu->isLogin);
    EXPECT_EQ(menu->loginUser->text(), "早上好!  lender88");
    // The loader's record holds what was requested for this button, so the check does not depend
    // on a picture arriving.
    const auto avatar = kit::ImageLoader::record(*menu->loginView);
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->url, "http://img.test/head/7.png");
    EXPECT_EQ(avatar->placeholder, "default_head");
    EXPECT_EQ(avatar->slot, kit::ImageLoader::Slot::ButtonBackground);
}

TEST_F(LeftMenuTest, AMenuMadeWhileLoggedOutWaitsForTheFirstUpdate) {
    at("2024-03-05 14:00");
    showContainer();
    EXPECT_FALSE(menu->isLogin);
    // A menu that has seen no update shows a different prompt from the one it shows after a redraw
    // without a user; the next check covers the second text.
    EXPECT_EQ(menu->loginUser->text(), "立即登录");
    EXPECT_EQ(menu->loginView->currentBackgroundImage()->name(), "default_head");

    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("update");
    EXPECT_EQ(menu->loginUser->text(), "请登录");

    // A login elsewhere, then a log-out elsewhere.
    logIn("lender88");
    center.post("update");
    EXPECT_TRUE(menu->isLogin);
    EXPECT_EQ(menu->loginUser->text(), "下午好!  lender88");
    // The user goes without a notification, so the header changes only with the "update" that
    // follows.
    app->userInfo = nullptr;
    center.post("update");
    EXPECT_FALSE(menu->isLogin);
    EXPECT_EQ(menu->loginUser->text(), "请登录");
    EXPECT_EQ(menu->loginView->currentBackgroundImage()->name(), "default_head");
    // The logged-out user's picture, were it still on its way, is no longer wanted.
    EXPECT_EQ(kit::ImageLoader::record(*menu->loginView)->url, "");
}

// A user whose record does not say it is logged in counts as logged out.
TEST_F(LeftMenuTest, AUserRecordWithoutTheLoginFlagShowsTheLoggedOutHeader) {
    // The record is changed before the menu is made. The text expected below is the one of a
    // redraw without a login, not the one a menu starts with when there is no record at all.
    logIn("lender88")->isLogin = std::nullopt;
    showContainer();
    EXPECT_FALSE(menu->isLogin);
    EXPECT_EQ(menu->loginUser->text(), "请登录");
}

TEST_F(LeftMenuTest, ShowsNineRowsWithTheirIconsAndALineAboveTheFirst) {
    showContainer();
    // The order matters beyond this test: others tap rows by index, such as 0 for the first screen
    // and 8 for log-out.
    const std::vector<std::pair<std::string, std::string>> rows{{"我的账户", "sidebar_capital"},
                                                                {"我的投资", "sidebar_Transaction_detail"},
                                                                {"宝付托管", "sidebar_Fund_custodian"},
                                                                {"银行卡", "sidebar_bank_card"},
                                                                {"推广有奖", "sidebar_Promotion_Award"},
                                                                {"系统消息", "sidebar_mail"},
                                                                {"账户安全", "sidebar_security"},
                                                                {"实名认证", "sidebar_personal_data"},
                                                                {"退出登录", "quit"}};
    menu->tableView->layoutIfNeeded();
    // All nine rows are visible without scrolling: 9 * 44 = 396 points fit into the table's height
    // of 472. The cells are counted after the layout pass above.
    ASSERT_EQ(menu->tableView->visibleCells().size(), rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto cell = std::dynamic_pointer_cast<LeftMenuCell>(
            menu->tableView->cellForRowAtIndexPath({0, static_cast<int>(row)}));
        ASSERT_NE(cell, nullptr) << row;
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->text(), rows[row].first);
        EXPECT_EQ(cell->imageView()->image->name(), rows[row].second);
        EXPECT_EQ(cell->frame().height(), 44);
        EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::Gray);
        // Each row draws its own lower line, so only row 0 needs an upper one; a second upper line
        // would double the separator.
        EXPECT_EQ(cell->topLineV->hidden, row != 0) << row;
        EXPECT_FALSE(cell->lineV->hidden);
    }
    // The rows sit below the header, narrower than the menu.
    EXPECT_EQ(menu->tableView->frame(), kit::Rect(0, 195, 275, 472));
    // The label ends at y = 116 + 25 = 141, clear of the table, which starts at 195.
    EXPECT_EQ(menu->loginUser->frame(), kit::Rect(52, 116, 200, 25));
}

TEST_F(LeftMenuTest, EachRowOpensItsScreenAsContentAndBackReturnsToTheTabs) {
    struct Case {
        int row;
        const char* title;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> isScreen;
        // Where the screen carries one, the backTypeNum it was given.
        std::function<std::optional<std::int64_t>(const std::shared_ptr<kit::ViewController>&)> backType;
    };
    // The argument is a null pointer that carries nothing but its type; it is not dereferenced.
    // The returned predicate tries the cast to that type, so one lambda serves every row of the
    // table below.
    auto is = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return [](const std::shared_ptr<kit::ViewController>& screen) {
            return std::dynamic_pointer_cast<T>(screen) != nullptr;
        };
    };
    // For screens whose backTypeNum is not checked: the empty result makes the loop skip that
    // comparison.
    auto none = [](const std::shared_ptr<kit::ViewController>&) { return std::optional<std::int64_t>(); };
    // Takes a typed null pointer just as `is` does, but yields the number. A screen of another
    // type gives an empty result rather than a wrong value; the isScreen check is what reports the
    // mismatch.
    auto backTypeOf = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return [](const std::shared_ptr<kit::ViewController>& screen) {
            auto typedScreen = std::dynamic_pointer_cast<T>(screen);
            return typedScreen ? std::optional(typedScreen->backTypeNum) : std::nullopt;
        };
    };
    // The titles are the screens' own and differ from the row labels in rows 2, 4 and 6. Row 8 is
    // left out because it logs out instead of opening content.
    const Case cases[] = {
        {0, "我的账户", is((CapitalViewController*)nullptr), none},
        {1, "我的投资", is((BillManageViewController*)nullptr), none},
        {2, "宝付注册绑定", is((BaofooRegisterVC*)nullptr), none},
        {3, "银行卡", is((BankCardManageViewController*)nullptr),
         backTypeOf((BankCardManageViewController*)nullptr)},
        {4, "我要推广", is((TwoCodeViewController*)nullptr), backTypeOf((TwoCodeViewController*)nullptr)},
        {5, "系统消息", is((SystemMessageViewController*)nullptr), none},
        {6, "安全", is((AccuontSafeViewController*)nullptr), backTypeOf((AccuontSafeViewController*)nullptr)},
        {7, "实名认证", is((AuthoriseNameVC*)nullptr), none},
    };
    // Logged out: the rows open all the same; the screens ask for a login themselves.
    showContainer();
    // The cases share one container, so each round has to end as it began, with the menu open over
    // the tabs; the first assertion of the next round relies on it.
    for (const auto& c : cases) {
        ASSERT_TRUE(container->isMenuVisible()) << c.row;
        ASSERT_TRUE(tapRow(c.row)) << c.row;
        auto screen = contentScreen();
        ASSERT_NE(screen, nullptr) << c.row;
        EXPECT_TRUE(c.isScreen(screen)) << c.row;
        EXPECT_EQ(screen->title(), c.title);
        if (auto type = c.backType(screen)) {
            // Type 0 is what the menu hands over, and it leads back to the menu; the test after
            // this one covers types 1 and 2.
            EXPECT_EQ(*type, 0) << c.row;
        }
        EXPECT_FALSE(container->isMenuVisible()) << c.row;
        EXPECT_EQ(screen->appearance(), kit::Appearance::Appeared) << c.row;
        // Opening a screen takes the menu out of the window entirely, not just out of sight.
        EXPECT_EQ(menu->appearance(), kit::Appearance::Disappeared) << c.row;
        EXPECT_FALSE(menu->tableView->isDescendantOf(window.get())) << c.row;

        // A screen that needs a user asks for a login: the prompt lies over it
        // until it is turned down.
        while (driver.topAlert()) {
            ASSERT_TRUE(driver.tapAlertButton("取消")) << c.row;
        }
        // Back: the menu over the tabs.
        auto back = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr) << c.row;
        // The item's custom view is tapped as a user would, so a prompt still covering it would
        // make the driver refuse and report why.
        ASSERT_TRUE(driver.tap(back->customView)) << c.row << ": " << driver.lastRefusal();
        advance(kit::SideMenuController::animationDuration);
        EXPECT_TRUE(container->isMenuVisible()) << c.row;
        EXPECT_EQ(container->contentViewController(), tabs) << c.row;
        EXPECT_EQ(screen->appearance(), kit::Appearance::Disappeared) << c.row;
        EXPECT_EQ(menu->appearance(), kit::Appearance::Appeared) << c.row;
    }
}

// Pushed (or presented) elsewhere, the screens that carry backTypeNum leave the usual way.
TEST_F(LeftMenuTest, ScreensOpenedElsewhereGoBackByTheirType) {
    showContainer();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BaseVC>()> make;
        bool presented;
    };
    const Case cases[] = {
        {"cards pushed",
         [] {
             auto screen = kit::make<BankCardManageViewController>();
             // Type 1 goes with a push: going back has to pop the screen off the tab's navigation
             // stack.
             screen->backTypeNum = 1;
             return screen;
         },
         false},
        {"referral pushed",
         [] {
             auto screen = kit::make<TwoCodeViewController>();
             screen->backTypeNum = 1;
             return screen;
         },
         false},
        {"security pushed",
         [] {
             auto screen = kit::make<AccuontSafeViewController>();
             screen->backTypeNum = 1;
             return screen;
         },
         false},
        {"security presented",
         [] {
             auto screen = kit::make<AccuontSafeViewController>();
             // Type 2 goes with a presentation: going back has to dismiss the container the screen
             // was presented in.
             screen->backTypeNum = 2;
             return screen;
         },
         true},
    };
    // The first tab's navigation container, onto which the pushed cases go; it holds a single
    // screen before and after each case.
    auto root = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().front());
    // showContainer() leaves the menu open. It is closed first so that the screens appear over the
    // tabs, and so that the check at the end of each round can tell that going back did not open
    // it.
    container->hideMenuViewController();
    advance(kit::SideMenuController::animationDuration);
    for (const auto& c : cases) {
        auto screen = c.make();
        if (c.presented) {
            // The wrapper gives the screen a navigation bar, so the same tap on the left item
            // works for both kinds of case.
            tabs->presentViewController(kit::make<BaseNavigationVC>(screen), false);
        } else {
            root->pushViewController(screen, false);
        }
        // Without a user the screens ask for a login first; the prompt is turned down.
        while (driver.topAlert()) {
            ASSERT_TRUE(driver.tapAlertButton("取消")) << c.name;
        }
        ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)))
            << c.name << ": " << driver.lastRefusal();
        advance(kit::ViewController::transitionDuration);
        // These checks hold for both ways of leaving: a presentation left standing fails the
        // first, a push left on the stack the second.
        EXPECT_EQ(tabs->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(root->viewControllers().size(), 1u) << c.name;
        EXPECT_EQ(container->contentViewController(), tabs) << c.name;
        EXPECT_FALSE(container->isMenuVisible()) << c.name;
    }
}

TEST_F(LeftMenuTest, LogOutForgetsTheUserAndPresentsTheLoginFromTheTabs) {
    auto defaults = AppDefaultUtil::sharedInstance();
    // Every remembered value is filled in first, so that an empty one afterwards shows that
    // log-out cleared it.
    defaults->setDefaultUserName("lender88");
    defaults->setDefaultAccount("13800000000");
    defaults->setDefaultUserPassword("9F08C34383A89571");
    defaults->setDefaultHeaderImageUrl("http://img.test/head/7.png");
    defaults->setGesturesPasswordWithAccount("lender88", "0,3,6,7,8");
    logIn("lender88");
    showContainer();
    // Log out from a screen the menu opened.
    ASSERT_TRUE(tapRow(0));
    // Opening row 0 shut the menu and replaced the tabs as content, so the menu is opened again to
    // reach row 8, and log-out has to bring the tabs back by itself.
    openMenu();
    // Drops what the steps so far posted; the exact list compared below then belongs to log-out
    // alone.
    kit::NotificationCenter::defaultCenter().clearLog();

    ASSERT_TRUE(tapRow(8));
    EXPECT_EQ(app->userInfo, nullptr);
    EXPECT_EQ(defaults->getDefaultAccount(), "");
    EXPECT_EQ(defaults->getDefaultHeaderImageUrl(), "");
    // Its key ships with the client: kept, the cipher text is the password.
    EXPECT_EQ(defaults->getDefaultUserPassword(), "");
    EXPECT_FALSE(defaults->hasGesturesPassword());
    EXPECT_FALSE(defaults->isGestureUnlockOffered());
    // The order counts as well as the names. The header text checked next shows that the menu
    // redrew itself without the user.
    EXPECT_EQ(posted(), (std::vector<std::string>{"update", "exitSuccess"}));
    EXPECT_EQ(menu->loginUser->text(), "请登录");

    EXPECT_EQ(container->contentViewController(), tabs);
    EXPECT_FALSE(container->isMenuVisible());
    // The login hangs on the tabs, not on the menu, which is closed by now, and it appears without
    // animation.
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(tabs->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_FALSE(presented->presentedAnimated());
    auto login = std::dynamic_pointer_cast<LoginViewController>(presented->topViewController());
    ASSERT_NE(login, nullptr);
    // After log-out the login hides its left button; opened from the avatar it keeps it.
    EXPECT_TRUE(login->isHideLeftBtn);
    EXPECT_EQ(window->topViewController(), presented);
}

TEST_F(LeftMenuTest, LogOutWhileLoggedOutStillClearsAndPresentsTheLogin) {
    auto defaults = AppDefaultUtil::sharedInstance();
    defaults->setDefaultAccount("13800000000");
    defaults->setDefaultUserPassword("9F08C34383A89571");
    defaults->setDefaultHeaderImageUrl("http://img.test/head/7.png");
    // The gesture code is stored under a user name, and in this test nobody is logged in under it.
    defaults->setGesturesPasswordWithAccount("lender88", "0,3,6,7,8");
    showContainer();
    kit::NotificationCenter::defaultCenter().clearLog();

    ASSERT_TRUE(tapRow(8));
    // The account, password and picture address are stored without a user name, so they are
    // cleared even when no user is set.
    EXPECT_EQ(defaults->getDefaultAccount(), "");
    EXPECT_EQ(defaults->getDefaultUserPassword(), "");
    EXPECT_EQ(defaults->getDefaultHeaderImageUrl(), "");
    // Without a user there is nobody whose gesture code to remove.
    EXPECT_TRUE(defaults->gesturesPasswordMatches("0,3,6,7,8"));
    EXPECT_EQ(posted(), (std::vector<std::string>{"update", "exitSuccess"}));
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(tabs->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(presented->topViewController()), nullptr);
    EXPECT_FALSE(container->isMenuVisible());
}

TEST_F(LeftMenuTest, AvatarOpensTheProfileWhenLoggedIn) {
    logIn("lender88");
    showContainer();
    // Starts from the other style, so that LightContent below must come from the tap.
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::Default);
    ASSERT_TRUE(driver.tap(menu->loginView));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
    auto profile = std::dynamic_pointer_cast<AccountInfoViewController>(contentScreen());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->title(), "资料");
    EXPECT_FALSE(container->isMenuVisible());
    // The profile replaces the content instead of being presented, which is why its back button
    // returns to the tabs with the menu open.
    EXPECT_EQ(container->presentedViewController(), nullptr);

    ASSERT_TRUE(driver.tapButton("返回"));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_EQ(container->contentViewController(), tabs);
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(LeftMenuTest, AvatarPresentsTheLoginWhenLoggedOut) {
    showContainer();
    ASSERT_TRUE(driver.tap(menu->loginView));
    // Here the menu itself presents the login, with animation, unlike log-out, which presents from
    // the tabs without it.
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(menu->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_TRUE(presented->presentedAnimated());
    auto login = std::dynamic_pointer_cast<LoginViewController>(presented->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isHideLeftBtn);
    // The tabs stay as content underneath, since the login is merely laid over the menu.
    EXPECT_EQ(container->contentViewController(), tabs);
}

TEST_F(LeftMenuTest, ActionsNoControlSendsStillOpenTheirScreens) {
    showContainer();
    // More as content, in a plain navigation container.
    menu->info();
    advance(kit::SideMenuController::animationDuration);
    auto navigation = container->contentViewController();
    // The exact container type is the point here; contentScreen() would give null for this one.
    EXPECT_EQ(std::dynamic_pointer_cast<BaseNavigationVC>(navigation), nullptr);
    auto plain = std::dynamic_pointer_cast<kit::NavigationController>(navigation);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MoreViewController>(plain->topViewController()), nullptr);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_FALSE(menu->infoBtn->isDescendantOf(window.get()));

    // The calculators, presented; their left item closes them.
    menu->calculator();
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(menu->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_TRUE(presented->presentedAnimated());
    auto calculators = std::dynamic_pointer_cast<CalculatorViewController>(presented->topViewController());
    ASSERT_NE(calculators, nullptr);
    // The presentation is animated, so the transition has to finish before the left item can be
    // tapped.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(calculators->title(), "财富工具箱");
    ASSERT_TRUE(driver.tap(calculators->navigationItem()->leftBarButtonItem()->customView));
    // The dismissal must finish too, so that the menu is free to present the next screen.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(menu->presentedViewController(), nullptr);

    // The referral page, flipped in.
    menu->codeClick();
    presented = std::dynamic_pointer_cast<kit::NavigationController>(menu->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->modalTransitionStyle, kit::ModalTransitionStyle::FlipHorizontal);
    EXPECT_NE(std::dynamic_pointer_cast<TwoCodeViewController>(presented->topViewController()), nullptr);
}

// ---- The silent re-login ("update2").

constexpr const char* kGoodReply = R"({
    "error": -1, "msg": "登录成功", "id": 10086, "username": "lender88",
    "headImg": "/upload/head/7.png", "creditRating": "/images/credit/A.png", "creditLimit": "5000.00",
    "vipStatus": "1", "accountAmount": "1250.5", "availableBalance": 830, "hasEmail": "true",
    "hasMobile": 1, "mobile": "13800000000", "realName": "王小明", "idcard": "110101199001011234"
})";

// Adds a remembered account and password to the menu fixture, but no user: each test decides
// whether to call logIn().
class SilentReloginTest : public LeftMenuTest {
  protected:
    // Runs after the base constructor has reset the shared objects. The stored password is cipher
    // text, and the request is expected to carry it exactly as stored.
    SilentReloginTest() {
        auto defaults = AppDefaultUtil::sharedInstance();
        defaults->setDefaultAccount("13800000000");
        defaults->setDefaultUserPassword("9F08C34383A89571");
    }
    // The menu is what listens, so showContainer() must have run before this has any effect.
    static void update2() { kit::NotificationCenter::defaultCenter().post("update2"); }
    // The login requests among what was sent (the home page loads its list too).
    std::vector<std::size_t> logins() const {
        // Returns positions in the transport's list rather than the requests, so that a caller can
        // also ask whether a given one was cancelled. The OPT value "1" tells a login from the
        // home page's request.
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == "1") found.push_back(i);
        }
        return found;
    }
};

TEST_F(SilentReloginTest, WithoutAUserItPromptsAndSendsNothing) {
    showContainer();
    update2();
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    // Lets queued work run first; a request still waiting to be sent would otherwise escape the
    // check.
    drain();
    EXPECT_TRUE(logins().empty());
}

TEST_F(SilentReloginTest, OfflineShowsNoNetwork) {
    logIn("lender88");
    showContainer();
    // Cut off after the container is up, so the banner checked below answers the re-login and not
    // the start.
    kit::Reachability::setNetworkAvailable(false);
    update2();
    EXPECT_TRUE(logins().empty());
    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "无可用网络");
}

TEST_F(SilentReloginTest, SendsTheRememberedLoginAndShowsARefusal) {
    auto user = logIn("lender88");
    showContainer();
    update2();
    drain();
    // Cleared after the request has gone out and before the reply, so the empty list at the end
    // speaks for the refusal alone.
    kit::NotificationCenter::defaultCenter().clearLog();
    ASSERT_EQ(logins().size(), 1u);
    // The last request is read in full, so its path and OPT value also confirm that it is the
    // login and not the home page's list. Both push ids are expected empty because the delegate
    // has none yet.
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"OPT", "1"},
                                                          {"body", ""},
                                                          {"name", "13800000000"},
                                                          {"pwd", "9F08C34383A89571"},
                                                          {"userId", ""},
                                                          {"channelId", ""},
                                                          {"deviceType", "2"}}) {
        EXPECT_EQ(sent.parameter(key), value) << key;
    }

    // The refusal is in the body: the HTTP status is 200 and the error code "-2". Its message goes
    // to the banner unchanged.
    transport->respondLast(200, "text/plain", R"({"error":"-2","msg":"用户名或密码错误"})");
    drain();
    const auto banner = driver.banner();
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "用户名或密码错误");
    // The same object must remain: a refused re-login does not log the user out.
    EXPECT_EQ(app->userInfo, user);
    EXPECT_TRUE(posted().empty());
}

TEST_F(SilentReloginTest, PushIdsTravelOnlyWhenBothAreKnown) {
    logIn("lender88");
    showContainer();
    app->userId = "push-user";
    update2();
    drain();
    // The delegate knows a user id by now, but with no channel id beside it the request still
    // carries an empty one.
    EXPECT_EQ(transport->last().parameter("userId"), "");
    app->channelId = "push-channel";
    // Asks again while the first request is unanswered; a second one goes out with both ids.
    update2();
    drain();
    EXPECT_EQ(transport->last().parameter("userId"), "push-user");
    EXPECT_EQ(transport->last().parameter("channelId"), "push-channel");
}

TEST_F(SilentReloginTest, AGoodReplyReplacesTheUserAndPostsLoginSuccessAlone) {
    at("2024-03-05 20:15");
    // Kept for the identity check: a good reply must install a new record, not fill in the old
    // one.
    auto previous = logIn("lender88");
    showContainer();
    update2();
    drain();
    kit::NotificationCenter::defaultCenter().clearLog();
    transport->respondLast(200, "text/plain", kGoodReply);
    drain();

    ASSERT_NE(app->userInfo, nullptr);
    EXPECT_NE(app->userInfo, previous);
    EXPECT_EQ(app->userInfo->deviceType, std::nullopt);
    // No "update" is posted, yet the greeting below is redrawn, so the menu refreshes its text by
    // itself on a good reply. At 20:15 it is the evening greeting.
    EXPECT_EQ(posted(), std::vector<std::string>{"loginSuccess"});
    EXPECT_EQ(menu->loginUser->text(), "晚上好!  " + app->userInfo->userName.value_or(""));
    // The avatar stays as the last redraw left it.
    EXPECT_EQ(kit::ImageLoader::record(*menu->loginView)->url, "http://img.test/head/7.png");
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(SilentReloginTest, AReplyStillOnItsWayWhenTheMenuGoesIsDropped) {
    auto user = logIn("lender88");
    showContainer();
    update2();
    drain();
    // Hiding the menu is what cancels the request.
    container->hideMenuViewController();
    advance(kit::SideMenuController::animationDuration);
    ASSERT_EQ(logins().size(), 1u);
    EXPECT_TRUE(transport->wasCancelled(logins().front()));
    // Answers the cancelled request all the same, with a reply that would succeed: the user must
    // stay the same object and no banner may appear.
    transport->respondLast(200, "text/plain", kGoodReply);
    drain();
    EXPECT_EQ(app->userInfo, user);
    EXPECT_FALSE(driver.banner().visible);
}

// ---- The shortcut table.

std::vector<std::int64_t> shortcutTags(UserSet& table) {
    // Collects the tags in the order the table returns them, which the cases compare exactly, and
    // checks on the way that each row belongs to id 123 and is marked as checked.
    std::vector<std::int64_t> result;
    for (const auto& order : table.ordersWithId("123")) {
        EXPECT_EQ(order.Id, 123);
        EXPECT_EQ(order.Checked, 1);
        result.push_back(order.Tag);
    }
    return result;
}

// The three default shortcuts go only into a table that holds none: seeding
// again, or over the shortcuts the account centre stored, adds nothing.
TEST_F(LeftMenuTest, SeedingFillsOnlyANewOrEmptyShortcutTable) {
    using Tags = std::vector<std::int64_t>;
    // `before` prepares the table, `seeds` is how often initinfo() then runs, and `tags` is what
    // must be in the table afterwards.
    struct Case {
        const char* name;
        std::function<void(UserSet&)> before;
        int seeds;
        Tags tags;
    };
    // The three defaults in the order they are read back. Seeding twice or three times must still
    // give these three, not six or nine.
    const Tags seeded{201, 101, 1};
    const Case cases[] = {
        {"no file", [](UserSet&) {}, 1, seeded},
        {"an empty table", [](UserSet& table) { table.openCreatingTable(); }, 1, seeded},
        {"seeded twice", [](UserSet&) {}, 2, seeded},
        {"seeded three times", [](UserSet&) {}, 3, seeded},
        {"the account centre's shortcuts",
         [](UserSet& table) {
             table.openCreatingTable();
             // Neither of these tags is among the defaults, so a default slipping in would
             // lengthen the list and be noticed.
             table.insert("123", 104, 1);
             table.insert("123", 203, 1);
         },
         1, Tags{104, 203}},
        {"every shortcut taken off again",
         [](UserSet& table) {
             table.openCreatingTable();
             table.insert("123", 104, 1);
             // The table exists but is empty again, which counts the same as new: the first
             // seeding fills it and the second adds nothing.
             table.remove("123", 104);
         },
         2, seeded},
    };
    showContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same path, so the file goes first; otherwise the rows of the case
        // before would count as existing shortcuts.
        std::filesystem::remove(UserSet::defaultPath());
        {
            // Lives in a scope of its own, so the preparing UserSet is gone before the menu opens
            // the same file.
            UserSet table;
            c.before(table);
        }
        for (int i = 0; i < c.seeds; ++i) menu->initinfo();
        EXPECT_EQ(menu->IDstr, "123");
        UserSet table;
        // Reads through a new UserSet, so the check sees what reached the file and not something
        // the menu holds in memory.
        ASSERT_TRUE(table.open());
        EXPECT_EQ(table.path(), kit::Sandbox::current().documents() / "UserSetData.db");
        EXPECT_EQ(shortcutTags(table), c.tags);
        // The grid is never shown: nothing that was read is kept.
        EXPECT_FALSE(menu->OrderArr.has_value());
        EXPECT_FALSE(menu->collectionArrays.has_value());
    }
}

TEST_F(LeftMenuTest, AShortcutFileThatCannotBeOpenedIsLeftAlone) {
    showContainer();
    const auto path = UserSet::defaultPath();
    // A directory at the database's path cannot be opened as a file. This also relies on
    // showContainer() having left no file there, since a directory could not be created over one.
    std::filesystem::create_directories(path);
    menu->initinfo();
    // The obstacle must survive: initinfo() may not delete or replace what it cannot open.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(menu->OrderArr.has_value());
}

}  // namespace
}  // namespace left_menu_view_controller_test
}  // namespace mw

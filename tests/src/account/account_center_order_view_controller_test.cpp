/*
 * Runs the account centre's order screen against an in-process application, a stubbed transport
 * and a real SQLite file. A test stores shortcut rows if it needs them, opens the screen by one of
 * two routes, drives it through taps, then compares what the screen shows with the rows read back
 * from the file. Rows have to be stored before the screen is opened for it to show them. The
 * application, the tab controller, the defaults and the notification centre are shared by the
 * whole process, so the fixture and the loops reset what they touch. The cases cover the shortcut
 * limit, the screens each function opens, the way back and the log-out.
 */
#include "account/account_center_order_view_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/account_center_order_cell.h"
#include "account/account_info_view_controller.h"
#include "account/financial_bills_view_controller.h"
#include "account/financial_statistics_view_controller.h"
#include "account/fund_record_view_controller.h"
#include "account/my_collection_view_controller.h"
#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "common/user_set.h"
#include "funds/bank_card_manage_view_controller.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/foundation/database.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "messages/mail_view_controller.h"
#include "messages/system_message_view_controller.h"
#include "security/accuont_safe_view_controller.h"
#include "src/net/net_fixture.h"
#include "transfer/debt_management_view_controller.h"
#include "user/app_default_util.h"

namespace mw {
namespace account_center_order_view_controller_test {
namespace {

using Row = std::pair<std::string, std::int64_t>;  // owner key, code

// A null controller gives false, since the cast of a null pointer is null, and a subclass of T
// counts as a T. Instances of this template also serve as the `is` checks in the table of cases
// further down.
template <class T>
bool isA(const std::shared_ptr<kit::ViewController>& controller) {
    return std::dynamic_pointer_cast<T>(controller) != nullptr;
}

// Appends to `heard` across calls without clearing it, so shortcuts handed over twice would show
// up as extra entries in the comparison, in the order they came.
class RecordingValueDelegate : public SendValuedelegate {
  public:
    void SendValue(const std::vector<AccountCenterOrder>& orders) override {
        ++calls;
        for (const auto& order : orders) heard.push_back({order.Tag, order.name});
    }
    int calls = 0;
    std::vector<std::pair<std::int64_t, std::string>> heard;
};

class AccountCenterOrderTest : public testing::NetTestCase {
  protected:
    AccountCenterOrderTest() {
        // The application outlives a test, so it is reset before this test's delegate goes in.
        // `app` is already built here, because member initialisers run before the constructor's
        // body.
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
    }
    ~AccountCenterOrderTest() override {
        // This body runs before the members and the base class are destroyed, so requests still
        // pending are dropped while the screens and the transport exist.
        transport->abandonPending();
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    void logIn() {
        // The same object is kept in `user` and in the delegate, so a test can tell by pointer
        // whether the session was replaced or cleared.
        user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "lender88";
        user->isLogin = "1";
        app->userInfo = user;
    }

    // Rows as the side menu or an earlier visit left them.
    static void store(const std::vector<Row>& rows) {
        UserSet table;
        ASSERT_TRUE(table.openCreatingTable());
        // A failed ASSERT returns from this helper only and the calling test goes on, though it is
        // marked as failed. The final 1 is what stored() expects to find in Checked.
        for (const auto& [id, tag] : rows) ASSERT_TRUE(table.insert(id, tag, 1));
    }
    static std::vector<Row> stored() {
        // Reads the file through a connection of its own, so the result does not depend on what
        // the screen holds in memory. A file that cannot be opened gives the same empty list as an
        // empty table.
        kit::Database database(UserSet::defaultPath());
        std::vector<Row> rows;
        if (!database.open()) return rows;
        // The query has no ORDER BY: the rows come as SQLite scans the table, and the tests
        // compare them in the order they were inserted.
        auto result = database.executeQuery("SELECT Id, Tag, Checked FROM UserSet");
        while (result.next()) {
            EXPECT_EQ(result.longForColumn("Checked"), 1);
            rows.emplace_back(result.stringForColumn("Id").value_or(""), result.longForColumn("Tag"));
        }
        return rows;
    }

    // Presented in a navigation container of its own, as it is shown.
    void open() {
        // The opener stays behind as the window's root, so a closed screen can be recognised by
        // the opener presenting nothing.
        opener = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        screen = kit::make<AccountCenterOrderViewController>();
        opener->presentViewController(kit::make<kit::NavigationController>(screen), false);
        advance(1);
    }
    // As a person reaches it: the main container that start-up builds is the
    // window's root, and the account centre is presented over its tabs.
    void openOverTheMainContainer() {
        // A loop calls this once per pass, so the shared tabs must be dropped first, or a pass
        // would start with the tabs of the one before, still presenting its centre.
        TabViewController::resetShared();
        window = kit::make<kit::Window>();
        app->setWindow(window);
        sideMenu = AppDelegate::mainContainer();
        window->setRootViewController(sideMenu);
        window->makeKeyAndVisible();
        drain();
        screen = kit::make<AccountCenterOrderViewController>();
        centre = kit::make<kit::NavigationController>(screen);
        // Presented from the tabs and not from the side menu; the way back is later checked
        // against the tabs' own presented controller.
        TabViewController::shareTableView()->presentViewController(centre, false);
        advance(1);
    }
    // Sub-rows have no index path until their group is open, so this comes before functionRow(),
    // box() or tick() for the same section.
    void expand(int section) {
        ASSERT_TRUE(driver.tapExpandableRow(screen->tableView, {section, 0}));
        screen->tableView->layoutIfNeeded();
    }
    // Sub-rows count from 1. Gives null when the group is closed or has no such sub-row, so a
    // caller that dereferences the result at once relies on an earlier expand().
    std::shared_ptr<AccountCenterOrderCell> functionRow(int section, int subRow) {
        const auto path = screen->tableView->tableIndexPath({section, 0}, subRow);
        if (!path) return nullptr;
        // A table need not hold a cell for a row outside its visible part, so the row is scrolled
        // into view and laid out before its cell is asked for.
        screen->tableView->scrollToRowAtIndexPath(*path, kit::TableViewScrollPosition::None, false);
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AccountCenterOrderCell>(
            screen->tableView->cellForRowAtIndexPath(*path));
    }
    // Looks the box up afresh on each call instead of keeping a pointer, because a tick can make
    // the table show other cells for the same rows.
    std::shared_ptr<kit::CheckBox> box(int section, int subRow) {
        const auto row = functionRow(section, subRow);
        if (!row) return nullptr;
        for (const auto& view : row->subviews()) {
            if (auto found = std::dynamic_pointer_cast<kit::CheckBox>(view)) return found;
        }
        return nullptr;
    }
    // The table is written off the main loop; what the screen shows after
    // is what it found there.
    [[nodiscard]] bool tick(int section, int subRow) {
        // The result says only whether the tap was taken, not whether the box changed: a refused
        // ninth shortcut still gives true, so callers check the box and the stored rows
        // themselves.
        const bool ticked = driver.tick(box(section, subRow));
        drain();
        screen->tableView->layoutIfNeeded();
        return ticked;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    // Null until logIn(), which is how a test runs without a session.
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<AccountCenterOrderViewController> screen;
    // This and `centre` are set by openOverTheMainContainer() alone; after open() they are null.
    std::shared_ptr<kit::SideMenuController> sideMenu;
    std::shared_ptr<kit::NavigationController> centre;
    kit::testing::Driver driver;
};

TEST_F(AccountCenterOrderTest, TheTableIsMadeWithItsOwnStatementInTheDocumentsFolder) {
    open();
    // The path is spelled out here instead of taken from UserSet::defaultPath(), so a change of
    // the file's name or folder fails this test.
    kit::Database database(kit::Sandbox::current().documents() / "UserSetData.db");
    ASSERT_TRUE(database.open());
    auto result = database.executeQuery("SELECT sql FROM sqlite_master WHERE name = ?", {"UserSet"});
    ASSERT_TRUE(result.next());
    // SQLite keeps the statement with the space after its opening keywords
    // folded; the columns and their types are as written.
    EXPECT_EQ(result.stringForColumn("sql"), "CREATE TABLE UserSet (Id text, Tag integer, Checked integer)");
    EXPECT_EQ(screen->title(), "我的账户");
    // Opening the screen creates the table but puts no rows of its own in it.
    EXPECT_TRUE(stored().empty());
}

TEST_F(AccountCenterOrderTest, EachGroupOpensIntoItsFunctionsWithIconsAndCodes) {
    open();
    struct Function {
        int section;
        int subRow;
        const char* title;
        const char* icon;
        int code;
    };
    const std::vector<std::pair<std::string, int>> groups{
        {"借款子账户", 1}, {"理财子账户", 4}, {"账户管理", 5}};
    // Each code is section * 100 + subRow: section 1, sub-row 4 gives 104, and section 0, sub-row
    // 1 gives plain 1. These codes are what the table stores, so changing one would detach rows
    // already saved.
    const std::vector<Function> functions{
        {0, 1, "借款账单", "order_icon_001", 1},     {1, 1, "理财账单", "order_icon_101", 101},
        {1, 2, "债权管理", "order_icon_102", 102},   {1, 3, "理财统计", "order_icon_103", 103},
        {1, 4, "投标机器人", "order_icon_104", 104}, {2, 1, "账户信息", "order_icon_201", 201},
        {2, 2, "资金记录", "order_icon_202", 202},   {2, 3, "银行卡管理", "order_icon_203", 203},
        {2, 4, "账户安全", "order_icon_204", 204},   {2, 5, "我的收藏", "order_icon_205", 205},
    };
    for (int section = 0; section < 3; ++section) {
        auto group =
            screen->tableView->cellForRowAtIndexPath(*screen->tableView->tableIndexPath({section, 0}));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->textLabel()->text(), groups[static_cast<std::size_t>(section)].first);
        // Checks the group's exact size from both sides: no sub-row 1 while closed, then the last
        // one present and the next one absent. For the second group that means sub-row 4 exists
        // and 5 does not.
        EXPECT_FALSE(screen->tableView->tableIndexPath({section, 0}, 1).has_value());
        expand(section);
        EXPECT_TRUE(screen->tableView->tableIndexPath({section, 0},
                                                      groups[static_cast<std::size_t>(section)].second));
        EXPECT_FALSE(screen->tableView->tableIndexPath({section, 0},
                                                       groups[static_cast<std::size_t>(section)].second + 1));
    }
    for (const auto& f : functions) {
        SCOPED_TRACE(f.title);
        auto row = functionRow(f.section, f.subRow);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleLabel->text(), f.title);
        // A row without an image compares as an empty name, so it fails the check instead of
        // dereferencing null.
        EXPECT_EQ(row->imgView->image ? row->imgView->image->name() : "", f.icon);
        EXPECT_EQ(row->selectionStyle, kit::TableViewCellSelectionStyle::None);
        auto check = box(f.section, f.subRow);
        ASSERT_NE(check, nullptr);
        // The box carries the function's code as its tag, which ties a tick to the row that is
        // stored or deleted.
        EXPECT_EQ(check->tag, f.code);
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(check->currentImage(), "order_icon_add");
    }
}

// Nobody is logged in here, and the rows the screen reads and writes carry the key "123".
TEST_F(AccountCenterOrderTest, StoredShortcutsCheckTheirBoxesAndUncheckingDeletesEveryRowOfTheCode) {
    // 101 stored twice by the owner, once by another key.
    store({{"123", 101}, {"123", 201}, {"456", 104}, {"123", 101}});
    open();
    expand(1);
    expand(2);
    EXPECT_TRUE(box(1, 1)->isChecked());
    EXPECT_EQ(box(1, 1)->currentImage(), "order_icon_added");
    EXPECT_EQ(functionRow(1, 1)->titleLabel->text(), "理财账单");
    EXPECT_TRUE(box(2, 1)->isChecked());
    EXPECT_FALSE(box(1, 4)->isChecked());  // another key's row
    // Duplicates are kept in memory as well: 101 twice and 201 once make three, while the row of
    // "456" is left out.
    ASSERT_EQ(screen->OrderArr.size(), 3u);

    // One tick removes both 101 rows of "123", so the list falls from three entries to one.
    ASSERT_TRUE(tick(1, 1));
    EXPECT_EQ(stored(), (std::vector<Row>{{"123", 201}, {"456", 104}}));
    EXPECT_FALSE(box(1, 1)->isChecked());
    EXPECT_EQ(screen->OrderArr.size(), 1u);

    // 103 had no row, so this tick inserts one, which lands after the rows already there.
    ASSERT_TRUE(tick(1, 3));
    EXPECT_EQ(stored(), (std::vector<Row>{{"123", 201}, {"456", 104}, {"123", 103}}));
    EXPECT_TRUE(box(1, 3)->isChecked());
    EXPECT_TRUE(driver.alerts().empty());
}

TEST_F(AccountCenterOrderTest, ANinthShortcutIsRefusedWhateverKeyTheEightCarry) {
    // The side menu's three seeds count like the others, and so do rows of
    // another key.
    const std::vector<Row> eight{{"123", 201}, {"123", 101}, {"123", 1},   {"123", 102},
                                 {"999", 202}, {"999", 203}, {"999", 204}, {"999", 205}};
    store(eight);
    open();
    expand(2);
    // The four rows of "123" and the four of "999" make eight, so the limit is reached although
    // the screen's own key holds only half of them.
    ASSERT_TRUE(tick(2, 2));  // 202: unchecked, as only another key holds it
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "快捷方式设置已达最大数！");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定"}));
    EXPECT_FALSE(box(2, 2)->isChecked());
    // Compares the whole list, so a refusal that replaced or reordered a row would fail as well as
    // one that added a row.
    EXPECT_EQ(stored(), eight);
    // The alert is closed before the next ticks, since the later check expects no alert at all.
    ASSERT_TRUE(driver.tapAlertButton("确定"));

    // Freeing a place lets the next one in.
    ASSERT_TRUE(tick(2, 1));
    // Eight less the one row of 201 is seven; ticking 202 then brings it back to eight. The row of
    // "999" with the same code 202 stays beside the new one.
    EXPECT_EQ(stored().size(), 7u);
    ASSERT_TRUE(tick(2, 2));
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(stored().size(), 8u);
    EXPECT_EQ(stored().back(), (Row{"123", 202}));
    EXPECT_TRUE(box(2, 2)->isChecked());
}

TEST_F(AccountCenterOrderTest, AFileThatCannotBeOpenedStoresNothingAndChecksNothing) {
    // A folder standing at the file's path makes the database impossible to open, and creates the
    // parent folders too.
    std::filesystem::create_directories(UserSet::defaultPath());
    open();
    expand(1);
    ASSERT_TRUE(tick(1, 2));
    EXPECT_FALSE(box(1, 2)->isChecked());
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_TRUE(screen->OrderArr.empty());
    ASSERT_TRUE(tick(1, 2));  // unchecked again: still nothing
    EXPECT_FALSE(box(1, 2)->isChecked());
    // The folder is still there and empty, so the failed attempts neither replaced it nor left a
    // file inside it.
    EXPECT_TRUE(std::filesystem::is_empty(UserSet::defaultPath()));
}

TEST_F(AccountCenterOrderTest, EachFunctionPresentsItsScreenInANewNavigationContainer) {
    logIn();
    open();
    // All groups are opened once up front; the loop below goes back to this same screen after each
    // case, so they stay open.
    for (int section = 0; section < 3; ++section) expand(section);
    struct Case {
        int section;
        int subRow;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> is;
    };
    const std::vector<Case> cases{
        {0, 1,
         [](const auto& c) {
             // The type alone is not enough here: the bill screen must also start with `curr` at
             // 1, and the card and safety screens below with `backTypeNum` at 0.
             auto bills = std::dynamic_pointer_cast<BorrowingBillViewController>(c);
             return bills && bills->curr == 1;
         }},
        {1, 1, isA<FinancialBillsViewController>},
        {1, 2, isA<DebtManagementViewController>},
        {1, 3, isA<FinancialStatisticsViewController>},
        {1, 4, isA<TenderRobotViewController>},
        {2, 1, isA<AccountInfoViewController>},
        {2, 2, isA<FundRecordViewController>},
        {2, 3,
         [](const auto& c) {
             auto cards = std::dynamic_pointer_cast<BankCardManageViewController>(c);
             return cards && cards->backTypeNum == 0;
         }},
        {2, 4,
         [](const auto& c) {
             auto safe = std::dynamic_pointer_cast<AccuontSafeViewController>(c);
             return safe && safe->backTypeNum == 0;
         }},
        {2, 5, isA<MyCollectionViewController>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.section << "." << c.subRow);
        const auto path = screen->tableView->tableIndexPath({c.section, 0}, c.subRow);
        ASSERT_TRUE(path);
        ASSERT_TRUE(driver.tapSubRow(screen->tableView, {c.section, 0}, c.subRow));
        advance(1);
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        ASSERT_NE(navigation, nullptr);
        EXPECT_TRUE(navigation->presentedAnimated());
        // The screen must be the root of its new container, not pushed on top of something else.
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_TRUE(c.is(navigation->viewControllers().front()));
        // Closed without animation and given time to settle, so the next tap finds the account
        // centre in front again. Requests the closed screen had started are then dropped, so they
        // cannot be answered during a later case.
        screen->dismissViewController(false);
        advance(1);
        transport->abandonPending();
    }
}

// Every screen the account centre opens over the main container closes with
// its back button and leaves the user where they were: the centre (or the
// mail hub) on top, the tabs the side menu's content, the menu shut. A side
// menu that only lies under the presentations holds none of these screens,
// so making the tabs its content again would leave the screen standing.
TEST_F(AccountCenterOrderTest, EachScreenItOpensOverTheMainContainerClosesWithItsBack) {
    struct Way {
        const char* name;
        int section;  // the function row, or -1 for the mail item
        int subRow;
        bool systemBox;  // on to the hub's system messages
    };
    const Way ways[] = {
        {"借款账单", 0, 1, false}, {"理财账单", 1, 1, false},   {"债权管理", 1, 2, false},
        {"理财统计", 1, 3, false}, {"投标机器人", 1, 4, false}, {"账户信息", 2, 1, false},
        {"资金记录", 2, 2, false}, {"银行卡管理", 2, 3, false}, {"账户安全", 2, 4, false},
        {"我的收藏", 2, 5, false}, {"站内信", -1, 0, false},    {"站内信 系统消息", -1, 0, true},
    };
    logIn();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        openOverTheMainContainer();
        const auto tabs = TabViewController::shareTableView();
        std::shared_ptr<kit::NavigationController> shown;
        // The controller expected on top of the centre once back is tapped: the account centre
        // itself, or the hub when the system messages were opened from it.
        std::shared_ptr<kit::ViewController> backOn = screen;
        if (way.section >= 0) {
            ASSERT_TRUE(driver.tapExpandableRow(screen->tableView, {way.section, 0}));
            ASSERT_TRUE(driver.tapSubRow(screen->tableView, {way.section, 0}, way.subRow))
                << driver.lastRefusal();
            advance(1);
            shown = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
            ASSERT_NE(shown, nullptr);
        } else {
            ASSERT_TRUE(driver.tap(driver.findByImage("Loan_mail")));
            advance(1);
            auto hub = std::dynamic_pointer_cast<MailViewController>(centre->topViewController());
            ASSERT_NE(hub, nullptr);
            if (way.systemBox) {
                ASSERT_TRUE(driver.tapRow(hub->TableView, 0, 0));
                advance(1);
                ASSERT_TRUE(isA<SystemMessageViewController>(centre->topViewController()));
                backOn = hub;
            }
            // Mail is pushed inside the centre's own container, not presented over it, so the bar
            // holding the back button is the centre's.
            shown = centre;
        }
        // Makes sure the container about to be tapped is really in front; otherwise the checks
        // after the tap could pass without anything having been opened.
        ASSERT_EQ(window->topViewController().get(), shown.get());

        ASSERT_TRUE(driver.tap(shown->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
        advance(1);
        // For the function rows this shows the screen was dismissed. For the two mail ways nothing
        // was presented from here, and the check of the centre's top controller below is the one
        // that proves the pop.
        EXPECT_EQ(screen->presentedViewController().get(), nullptr);
        EXPECT_EQ(window->topViewController().get(), centre.get());
        EXPECT_EQ(centre->topViewController().get(), backOn.get());
        // Back closes one level only: the centre must still be presented over the tabs.
        EXPECT_EQ(tabs->presentedViewController().get(), centre.get());
        EXPECT_EQ(sideMenu->contentViewController().get(), tabs.get());
        EXPECT_FALSE(sideMenu->isMenuVisible());
        transport->abandonPending();
    }
}

TEST_F(AccountCenterOrderTest, BackHandsTheShortcutsToTheDelegateAndCloses) {
    store({{"123", 204}, {"123", 1}, {"123", 204}});
    // The stored rows survive the first pass, so the second one opens on the same shortcuts, this
    // time with no delegate set, and back must still close the screen.
    for (const bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        open();
        auto delegate = std::make_shared<RecordingValueDelegate>();
        if (withDelegate) screen->valuedelegate = delegate;
        ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
        advance(1);
        EXPECT_EQ(opener->presentedViewController(), nullptr);
        // The table holds only codes, so the names show that the screen turned each code into its
        // title. The duplicate 204 is handed over twice, in stored order.
        const std::vector<std::pair<std::int64_t, std::string>> all{
            {204, "账户安全"}, {1, "借款账单"}, {204, "账户安全"}};
        EXPECT_EQ(delegate->heard, withDelegate ? all : decltype(all){});
    }
}

TEST_F(AccountCenterOrderTest, TheMailItemPushesTheMailHub) {
    open();
    ASSERT_TRUE(driver.tap(driver.findByImage("Loan_mail")));
    advance(1);
    EXPECT_NE(
        std::dynamic_pointer_cast<MailViewController>(screen->navigationController()->topViewController()),
        nullptr);
}

// No control offers the log-out; the action is driven directly.
TEST_F(AccountCenterOrderTest, LogOutClearsTheSessionInOrderAndCloses) {
    for (const bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn);
        auto defaults = AppDefaultUtil::sharedInstance();
        // Seeded again on each pass, because the log-out of the first pass clears part of it. The
        // gesture code is filed under the same name that logIn() gives the user.
        defaults->setDefaultUserName("lender88");
        defaults->setDefaultAccount("13800000000");
        defaults->setDefaultUserPassword("9F08C34383A89571");
        defaults->setRemeberUser(true);
        defaults->setDefaultHeaderImageUrl("http://img.test/head/7.png");
        defaults->setGesturesPasswordWithAccount("lender88", "0,3,6,7,8");
        if (loggedIn) logIn();
        open();

        screen->quitBtnClick();
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "退出账户");
        EXPECT_EQ(alert->message, "确定要退出此账户吗？");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(defaults->getDefaultAccount(), "13800000000");
        // Cancelling keeps the very same user object. In the pass without a session both sides are
        // null.
        EXPECT_EQ(app->userInfo, user);

        // What the side menu finds when it hears "update".
        bool clearedBeforeUpdate = false;
        auto& center = kit::NotificationCenter::defaultCenter();
        // Serves only as the observer's identity, for adding it here and removing it at the end of
        // the pass.
        auto probe = std::make_shared<int>(0);
        center.addObserver(probe, "update", [&](const kit::Notification&) {
            // Records the state at the moment of the notification: the user, the account and the
            // head image are already gone, while the screen is still presented. Closing first or
            // posting first would leave the flag false.
            clearedBeforeUpdate = app->userInfo == nullptr && defaults->getDefaultAccount() == "" &&
                                  defaults->getDefaultHeaderImageUrl() == "" &&
                                  opener->presentedViewController() != nullptr;
        });
        // Forgets whatever was posted while the screen opened, so the list checked below holds the
        // log-out's own notifications and nothing else.
        center.clearLog();
        screen->quitBtnClick();
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        advance(1);
        EXPECT_TRUE(clearedBeforeUpdate);
        EXPECT_EQ(center.postedNames(), (std::vector<std::string>{"update"}));
        EXPECT_EQ(opener->presentedViewController(), nullptr);
        // The gesture code goes only with a user to name.
        EXPECT_EQ(defaults->gesturesPasswordMatches("0,3,6,7,8"), !loggedIn);
        // The log-out is partial: the user name and the remember setting survive, while the
        // password, the account and the head image are cleared.
        EXPECT_EQ(defaults->getDefaultUserName(), "lender88");
        EXPECT_EQ(defaults->getDefaultUserPassword(), "");
        EXPECT_TRUE(defaults->isRemeberUser());
        // The observer captures this pass's locals by reference, so it has to be removed before
        // they go out of scope.
        center.removeObserver(probe.get());
        // The second pass runs without a session, and its comparison with the delegate's user
        // needs null here.
        user.reset();
    }
}

}  // namespace
}  // namespace account_center_order_view_controller_test
}  // namespace mw

/*
 * Drives the debt screen through its two tabs, the paged lists under them and the pages their rows
 * open, with the test's transport in place of a server. Typically a test opens the screen, answers
 * its requests by index, acts through the driver and compares sections and rows with shown(). Both
 * lists share a base class but differ in request code, in the notice that reloads them and in the
 * pages their statuses open. One rule runs through the paging tests: a page counts as read only
 * after a successful reply, so a refused, failed or cancelled one is asked for again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "transfer/assignee_debt_failure_view_controller.h"
#include "transfer/assignee_successed_view_controller.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/auditing_debt_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/debt_management_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"
#include "transfer/tranfer_failure_view_controller.h"
#include "transfer/tranfer_no_pass_view_controller.h"
#include "transfer/tranfer_successed_view_controller.h"
#include "transfer/tranfering_debt_view_controller.h"
#include "transfer/wait_confirmed_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace debt_lists_test {
namespace {

using Json = kit::Json;
using Texts = std::vector<std::string>;
using Params = std::map<std::string, std::string>;

// Milliseconds of a day of 2026 at noon, GMT+0800.
Json day(int month, int dayOfMonth) {
    static const long long kJanuaryFirst = 1767240000000LL;  // 2026-01-01 12:00 GMT+0800
    // Days before each month in a year without a leap day, as 2026 is. day(12, 20) lies 334 + 19 =
    // 353 days after 1 January. The month indexes the table unchecked, so it must be 1 to 12.
    static const int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return {{"time", kJanuaryFirst + (kDaysBefore[month - 1] + dayOfMonth - 1) * 86400000LL}};
}

// A row of either list; `time` goes under both time keys.
Json row(const std::string& id, int status, int type, const Json& time) {
    // The prefixes tell which key a page was handed: "ts-" comes from sign, "as-" from signId. The
    // opened pages get the prices without decimals, 3950.5 as 3950 and 4100.7 as 4101, which
    // agrees with rounding to the nearest whole number, a half going to the even one.
    return {{"title", "债权" + id},     {"status", status},    {"type", type},
            {"transfer_price", 3950.5}, {"max_price", 4100.7}, {"signId", "as-" + id},
            {"sign", "ts-" + id},       {"name", "借款" + id}, {"end_time", time},
            {"transaction_time", time}};
}

// An error of -1 stands for success in these replies; the refusals below carry -8 and a message.
Json reply(const std::vector<Json>& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// Gives each test a logged-in user and a window whose root can present the debt screen. The
// constructor stops short of opening it, so a test can still change the user or the network first.
class DebtListsTest : public testing::NetTestCase {
  protected:
    DebtListsTest() {
        // The application object is shared between tests, so what an earlier one left is cleared
        // before logIn() sets the new delegate.
        kit::Application::shared().reset();
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~DebtListsTest() override {
        // Requests still out are dropped before the shared banner, alerts and application are
        // reset, so none is left waiting for an answer during the clean-up.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    // The user hangs on the app delegate, and its id is what the lists send as "id". Replacing the
    // delegate therefore logs the user out.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }

    // As the account centre's shortcut opens it: presented in a navigation
    // container of its own.
    void open() {
        // Every call builds a new screen and renews the pointers to it and its lists, so a test
        // that loops must dismiss the old container first and must not keep list pointers from an
        // earlier turn.
        screen = kit::make<DebtManagementViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
        transfers = screen->transferDebtView;
        assignees = screen->assigneeDebtView;
    }
    void answerAt(std::size_t index, const Json& body) {
        transport->respond(index, 200, "text/plain", body.dump());
        // Drained here so that the list has taken in the reply before the caller looks at its
        // rows.
        drain();
    }
    // Answers the newest request, whichever list sent it. Straight after open() that is the bid-on
    // list's, so page 1 of the transfers needs answerAt().
    void answer(const Json& body) { answerAt(transport->count() - 1, body); }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            // Leaves out the two keys the tests do not compare, so that the rest can be checked as
            // a whole map, which also catches a parameter too many.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    void tapTab(int tag) {
        // A failed ASSERT leaves only this helper, and the calling test runs on. The clock is then
        // moved by the length of the swap, so the new list is in place when the caller looks.
        ASSERT_TRUE(driver.tap(screen->tabButton(tag)));
        advance(DebtManagementViewController::kSwapDuration);
    }
    // The section titles and, under each, the titles of its rows as drawn.
    static Texts shown(DebtListViewController& list) {
        Texts out;
        auto& table = *list.listView;
        // Reloads and then asks the list itself for each title and cell, so rows scrolled out of
        // sight are included. A missing title or a cell of another class reads as "?" and so fails
        // the comparison.
        table.reloadData();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            std::string line = "[" + list.titleForHeaderInSection(table, section).value_or("?") + "]";
            for (int r = 0; r < table.numberOfRowsInSection(section); ++r) {
                auto cell = std::dynamic_pointer_cast<DebtManagementCell>(
                    list.cellForRowAtIndexPath(table, {section, r}));
                line += " " + (cell ? cell->titleLabel->text() : std::string("?"));
            }
            out.push_back(line);
        }
        return out;
    }
    // What tapping a row opened, with what it was handed; "" for nothing.
    std::string opens(DebtListViewController& list, int r, int section) {
        const auto before = navigation->topViewController();
        // The row comes before the section here, the reverse of the index path {section, r} used
        // above.
        EXPECT_TRUE(driver.tapRow(list.listView, r, section));
        advance(1);
        // The tap must not leave its row selected, whether or not it opened a page.
        EXPECT_TRUE(list.listView->indexPathsForSelectedRows().empty());
        return opened(before);
    }
    // What a tap opened over `before`, with what it was handed ("" for
    // nothing); the page is closed again.
    std::string opened(const std::shared_ptr<kit::ViewController>& before) {
        const auto top = navigation->topViewController();
        if (top == before) return "";
        // Stays "?" for a page of a class not listed, so that a wrong page is not mistaken for no
        // page. The checks are not exclusive: if one of these classes derived from another, the
        // later match would win.
        std::string opened = "?";
        if (auto p = std::dynamic_pointer_cast<TranferFailureViewController>(top))
            opened = "failure " + p->sign;
        if (auto p = std::dynamic_pointer_cast<TranferNoPassViewController>(top))
            opened = "no pass " + p->sign;
        if (auto p = std::dynamic_pointer_cast<AuditingDebtViewController>(top)) opened = "audit " + p->sign;
        if (auto p = std::dynamic_pointer_cast<WaitConfirmedViewController>(top)) opened = "wait " + p->sign;
        if (auto p = std::dynamic_pointer_cast<TranferSuccessedViewController>(top))
            opened = "sold " + p->sign;
        if (auto p = std::dynamic_pointer_cast<TranferingDebtViewController>(top))
            opened = "auction " + p->sign + " " + p->bidName + " " + p->receivedAmount;
        if (auto p = std::dynamic_pointer_cast<AssigneeDebtFailureViewController>(top))
            opened = "lost " + p->signId;
        if (auto p = std::dynamic_pointer_cast<AssigneeingDebtViewController>(top))
            opened = "bidding " + p->signId + " " + p->sign;
        if (auto p = std::dynamic_pointer_cast<AssigneeSuccessedViewController>(top))
            opened = "bought " + p->signId;
        if (auto p = std::dynamic_pointer_cast<DirectionalTransferViewController>(top))
            opened =
                "offer " + p->signId + " " + p->bidName + " " + p->receivedAmount + " " + p->maxOfferPrice;
        if (auto p = std::dynamic_pointer_cast<ConfirmedViewController>(top))
            opened = "confirm " + p->sign + " " + p->bidName + " " + p->signId + " " + p->receivedAmount +
                     " " + p->maxOfferPrice;
        // This drops every request still out, not just those of the page, so a caller cannot
        // answer an earlier list request after this. The pop then uncovers the list, and the drain
        // lets it react before the next tap.
        transport->abandonPending();
        navigation->popViewController(false);
        drain();
        return opened;
    }

    // Declared first, so the zone is set before the other members are built and outlives them. The
    // month titles depend on it.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // The screen, its container and its lists are null until open() has run.
    std::shared_ptr<DebtManagementViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<TransferDebtViewController> transfers;
    std::shared_ptr<AssigneeDebtViewController> assignees;
    kit::testing::Driver driver;
};

// ---- The container

TEST_F(DebtListsTest, OpeningLoadsBothListsUnderTheFirstTab) {
    open();
    EXPECT_EQ(screen->title(), "债权");
    ASSERT_EQ(transport->count(), 2u);
    // Both lists ask for page 1 at once, the transfers first, although only their view is on the
    // screen. After a first open(), index 0 is thus the transfers' request and index 1 the bid-on
    // list's.
    EXPECT_EQ(sent(0), (Params{{"OPT", "45"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));
    EXPECT_EQ(sent(1), (Params{{"OPT", "53"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));
    EXPECT_EQ(screen->currentVC, transfers);
    EXPECT_EQ(transfers->view()->superview(), screen->view());
    EXPECT_FALSE(assignees->view()->superview());
    EXPECT_EQ(transfers->listView->frame().height(), transfers->view()->frame().height() - 104);

    // The selected tab: a white title on green; the other black on none.
    for (const int tag :
         {DebtManagementViewController::kTransfersTag, DebtManagementViewController::kAssignmentsTag}) {
        const auto button = screen->tabButton(tag);
        ASSERT_TRUE(button);
        const bool selected = tag == DebtManagementViewController::kTransfersTag;
        EXPECT_EQ(button->isSelected(), selected);
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Selected), kit::Color::whiteColor());
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Normal), kit::Color::blackColor());
        EXPECT_EQ(button->backgroundColor,
                  selected ? kit::Color::rgb(0x18, 0xb1, 0x5f) : kit::Color::clear());
        EXPECT_FALSE(button->currentBackgroundImage());
    }

    // The tab already shown does nothing.
    tapTab(DebtManagementViewController::kTransfersTag);
    // Still the two requests of the opening: a tap on the current tab neither reloads nor
    // deselects it.
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(screen->currentVC, transfers);
    EXPECT_TRUE(screen->tabButton(DebtManagementViewController::kTransfersTag)->isSelected());
}

TEST_F(DebtListsTest, SwitchingBackShowsTheListAsItWasLeft) {
    open();
    answerAt(0, reply({row("1", 0, 0, day(12, 20)), row("2", 3, 2, day(11, 3))}));
    answerAt(1, reply({row("9", 2, 1, day(12, 9))}));
    // The transfers are left with two pages read, so the way back has more to keep than a fresh
    // page 1 would show.
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    answer(reply({row("3", 4, 2, day(11, 1))}));
    const Texts left = shown(*transfers);

    tapTab(DebtManagementViewController::kAssignmentsTag);
    EXPECT_EQ(screen->currentVC, assignees);
    EXPECT_FALSE(transfers->view()->superview());
    EXPECT_FALSE(screen->tabButton(DebtManagementViewController::kTransfersTag)->isSelected());
    EXPECT_TRUE(screen->tabButton(DebtManagementViewController::kAssignmentsTag)->isSelected());
    EXPECT_EQ(shown(*assignees), (Texts{"[2026年12月] 债权9"}));

    tapTab(DebtManagementViewController::kTransfersTag);
    EXPECT_EQ(screen->currentVC, transfers);
    EXPECT_EQ(shown(*transfers), left);
    EXPECT_EQ(transfers->cursor.pagesRead(), 2);
    // Two requests from the opening and one for page 2: neither switch sent anything.
    EXPECT_EQ(transport->count(), 3u);
}

TEST_F(DebtListsTest, BackDismissesThePresentedContainer) {
    open();
    // The screen is the root of its container and has nothing to pop to, so going back must
    // dismiss the container from its opener.
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_FALSE(opener->presentedViewController());
}

// ---- Pages and months

TEST_F(DebtListsTest, MonthsKeepTheirFirstPlaceAcrossPages) {
    open();
    // Row 4 joins December although row 3 has opened November in between: a row goes to the
    // section of its title wherever that stands, and only a new title adds a section at the end.
    // The null time of row 2 makes a section with an empty title.
    answerAt(0, reply({row("1", 0, 0, day(12, 20)), row("2", 1, 2, nullptr), row("3", 1, 1, day(11, 28)),
                       row("4", 1, 0, day(12, 5))}));
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年12月] 债权1 债权4", "[] 债权2", "[2026年11月] 债权3"}));

    ASSERT_TRUE(driver.loadMore(transfers->listView));
    EXPECT_EQ(sent(transport->count() - 1).at("currPage"), "2");
    // Rows 5 and 7 join sections opened by page 1, and only October is new. Sections are neither
    // sorted again nor repeated for each page.
    answer(reply({row("5", 3, 2, day(11, 20)), row("6", -1, 0, day(10, 15)), row("7", 4, 2, nullptr)}));
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年12月] 债权1 债权4", "[] 债权2 债权7",
                                        "[2026年11月] 债权3 债权5", "[2026年10月] 债权6"}));
    // A row without any time is dated at 0.
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    // Only the missing key leads to the date 0, which is 08:00 on 1 January 1970 in GMT+8. A null
    // under end_time, as in rows 2 and 7, gives the empty title instead.
    Json undated = row("8", 0, 0, nullptr);
    undated.erase("end_time");
    answer(reply({undated}));
    EXPECT_EQ(shown(*transfers).back(), "[1970年01月] 债权8");

    // A pull-down replaces everything with page 1.
    ASSERT_TRUE(driver.pullToRefresh(transfers->listView));
    // Three pages had been read, yet the pull starts again at 1. The old rows give way when its
    // answer comes.
    EXPECT_EQ(sent(transport->count() - 1).at("currPage"), "1");
    answer(reply({row("9", 0, 0, day(9, 1))}));
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年09月] 债权9"}));
    EXPECT_EQ(transfers->cursor.pagesRead(), 1);
}

TEST_F(DebtListsTest, OnlyASuccessfulReplyWithAListChangesTheRows) {
    struct Case {
        const char* name;
        std::function<void()> outcome;
        const char* banner;
        // The pages counted as read: a refused or failed page 2 is asked again.
        std::int64_t pagesRead;
    };
    // The outcomes fall into two groups. A refusal or a failure leaves one page read, so page 2 is
    // asked again. A success without a usable list counts page 2 as read and adds no rows. Only
    // the refusal has a message to show.
    const Case cases[] = {
        {"refused",
         [this] {
             answer({{"error", "-8"}, {"msg", "请先登录"}});
         },
         "请先登录", 1},
        {"failed",
         [this] {
             transport->failLast(kit::Error::timedOut());
             drain();
         },
         "", 1},
        {"null list",
         [this] {
             answer({{"error", "-1"}, {"list", nullptr}});
         },
         "", 2},
        {"no list",
         [this] {
             // The code comes as a number here and as the text "-1" in the other successes; both
             // must be accepted.
             answer({{"error", -1}});
         },
         "", 2},
        {"list not an array",
         [this] {
             answer({{"error", "-1"}, {"list", "none"}});
         },
         "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The opening has just sent two requests, the transfers' first, so theirs is the second
        // from the end. Counting from the end holds in every turn of the loop.
        answerAt(transport->count() - 2, reply({row("1", 0, 0, day(12, 20)), row("2", 1, 2, day(11, 3))}));
        const Texts before = shown(*transfers);
        ASSERT_TRUE(driver.loadMore(transfers->listView));
        c.outcome();
        EXPECT_EQ(shown(*transfers), before);
        EXPECT_EQ(transfers->cursor.pagesRead(), c.pagesRead);
        EXPECT_EQ(driver.banner().visible ? driver.banner().text : "", c.banner);
        // Every outcome has to end the loading state, as a list still marked as loading might not
        // take the next pull.
        EXPECT_FALSE(transfers->isLoading);
        EXPECT_FALSE(kit::RefreshHeader::of(*transfers->listView)->isRefreshing());
        // A refused page 1 keeps the rows too, and the next pull asks for page 1 again.
        ASSERT_TRUE(driver.pullToRefresh(transfers->listView));
        answer({{"error", "-8"}, {"msg", "请先登录"}});
        EXPECT_EQ(shown(*transfers), before);
        // The pull has moved the cursor back to the start even though it was refused, while the
        // rows of the earlier page 1 stay.
        EXPECT_EQ(transfers->cursor.nextNumber(), 1);
        kit::Banner::shared()->dismiss();
        transport->abandonPending();
        // The opener has to be free again before the next turn presents a new container.
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(DebtListsTest, WithoutNetworkABannerAndThePageStepsBack) {
    open();
    answerAt(0, reply({row("1", 0, 0, day(12, 20))}));
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    // The network is checked before sending, so the transport sees no request at all. The page
    // number, already moved on for page 2, has to go back.
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年12月] 债权1"}));
    // Back online, the pull-up asks for the page that never went.
    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    // Page 2 and not 3: the attempt made offline used up no number.
    EXPECT_EQ(sent(transport->count() - 1).at("currPage"), "2");
}

TEST_F(DebtListsTest, LeavingWithARequestOutAsksItsPageAgain) {
    open();
    // Answered in reverse order. Each reply must reach the list that asked, whichever comes first.
    answerAt(1, reply({row("9", 0, 0, day(12, 9))}));
    answerAt(0, reply({row("1", 0, 0, day(12, 20))}));
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    answer(reply({row("2", 0, 0, day(12, 1))}));
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    const std::size_t third = transport->count() - 1;
    EXPECT_EQ(sent(third).at("currPage"), "3");

    // By the other tab.
    tapTab(DebtManagementViewController::kAssignmentsTag);
    // The list cancels its own request when it leaves the screen, and the cursor steps back from
    // page 3 to the two pages read. Without that step the next pull-up would ask for page 4 and
    // the rows of page 3 would be missing.
    EXPECT_TRUE(transport->wasCancelled(third));
    EXPECT_EQ(transfers->cursor.pagesRead(), 2);
    EXPECT_FALSE(transfers->isLoading);
    // A cancellation is no failure to the user, so it shows no banner.
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年12月] 债权1 债权2"}));

    // By a page pushed over it.
    ASSERT_TRUE(driver.loadMore(assignees->listView));
    const std::size_t second = transport->count() - 1;
    EXPECT_EQ(opens(*assignees, 0, 0), "bidding as-9 ts-9");
    EXPECT_TRUE(transport->wasCancelled(second));
    // A pushed page hides the list just as the other tab does, so the same step back applies: page
    // 2 was out, and 1 is counted.
    EXPECT_EQ(assignees->cursor.pagesRead(), 1);

    // Back on the transfers, the pull-up asks for the cancelled page.
    tapTab(DebtManagementViewController::kTransfersTag);
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    EXPECT_EQ(sent(transport->count() - 1).at("currPage"), "3");
}

TEST_F(DebtListsTest, WithoutAUserTheLoginPromptAndNothingSent) {
    // This delegate has no user. It must be set before open(), because the lists ask for their
    // first page while opening.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    const auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
}

// ---- Reloads on notice

TEST_F(DebtListsTest, ADealClosedReloadsTheTransfersFromPageOne) {
    open();
    answerAt(0, reply({row("1", 0, 0, day(12, 20))}));
    ASSERT_TRUE(driver.loadMore(transfers->listView));
    answer(reply({row("2", 0, 0, day(12, 1))}));
    // Two pages are read at this point, so the "1" asked for below shows that the notice starts
    // over and does not continue with page 3.
    const std::size_t before = transport->count();
    kit::NotificationCenter::defaultCenter().post("markupSuccess");
    drain();
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(sent(before), (Params{{"OPT", "45"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));
    answer(reply({row("3", 0, 0, day(12, 1))}));
    // Rows of both earlier pages are gone: the answer to the reload replaces them, as after a
    // pull-down.
    EXPECT_EQ(shown(*transfers), (Texts{"[2026年12月] 债权3"}));
}

TEST_F(DebtListsTest, AnOfferAnsweredReloadsTheBidOnListWhenItShowsAgain) {
    open();
    answerAt(0, reply({row("1", 0, 0, day(12, 20))}));
    answerAt(1, reply({row("9", 2, 1, day(12, 9))}));

    // While the other tab shows.
    std::size_t before = transport->count();
    kit::NotificationCenter::defaultCenter().post("transferRefresh");
    drain();
    // The hidden list only remembers the notice. The request goes out when its tab is shown, with
    // exactly one reload for it.
    EXPECT_EQ(transport->count(), before);
    tapTab(DebtManagementViewController::kAssignmentsTag);
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(sent(before).at("OPT"), "53");
    EXPECT_EQ(sent(before).at("currPage"), "1");
    EXPECT_TRUE(kit::RefreshHeader::of(*assignees->listView)->isRefreshing());
    answer(reply({row("8", 3, 1, day(12, 1))}));
    EXPECT_FALSE(kit::RefreshHeader::of(*assignees->listView)->isRefreshing());

    // While the offer it opened covers it: the offer posts before it pops.
    ASSERT_TRUE(driver.tapRow(assignees->listView, 0, 0));
    advance(1);
    // Counted after the page has opened, so that requests the page may send itself are not taken
    // for the list's.
    before = transport->count();
    kit::NotificationCenter::defaultCenter().post("transferRefresh");
    drain();
    EXPECT_EQ(transport->count(), before);
    navigation->popViewController(false);
    drain();
    // The pop brings the list back on screen, which sets off the reload held back while it was
    // covered.
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(sent(before).at("OPT"), "53");
    EXPECT_TRUE(kit::RefreshHeader::of(*assignees->listView)->isRefreshing());
}

// A notice that comes while a reload of the list is out and unanswered (a
// pull's, or an earlier notice's) takes effect: the reload is given up and
// page 1 asked again, whose answer shows; the stalled one shows nothing.
TEST_F(DebtListsTest, ANoticeDuringAStalledReloadAsksAgainAndItsAnswerShows) {
    struct Case {
        const char* name;
        int tag;
        const char* notice;
        bool byPull;  // else the reload out is an earlier notice's
    };
    const Case cases[] = {
        {"transfers, during a pull", DebtManagementViewController::kTransfersTag, "markupSuccess", true},
        {"transfers, during a notice's reload", DebtManagementViewController::kTransfersTag, "markupSuccess",
         false},
        {"bid-on, during a pull", DebtManagementViewController::kAssignmentsTag, "transferRefresh", true},
        {"bid-on, during a notice's reload", DebtManagementViewController::kAssignmentsTag, "transferRefresh",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answerAt(0, reply({row("1", 0, 0, day(12, 20))}));
        answerAt(1, reply({row("9", 2, 1, day(12, 9))}));
        if (c.tag != DebtManagementViewController::kTransfersTag) tapTab(c.tag);
        // Both kinds of list are handled through their base class, so the same steps serve every
        // case.
        DebtListViewController& list = *std::static_pointer_cast<DebtListViewController>(screen->currentVC);
        const auto header = kit::RefreshHeader::of(*list.listView);
        const Texts before = shown(list);

        if (c.byPull) {
            ASSERT_TRUE(driver.pullToRefresh(list.listView));
        } else {
            kit::NotificationCenter::defaultCenter().post(c.notice);
            drain();
        }
        // The newest request is the reload just started, and it is left unanswered on purpose for
        // the second notice to meet.
        const std::size_t stalled = transport->count() - 1;
        EXPECT_EQ(sent(stalled).at("currPage"), "1");

        kit::NotificationCenter::defaultCenter().post(c.notice);
        drain();
        // Exactly one request more than the stalled one: the notice is neither ignored nor
        // answered by two reloads.
        ASSERT_EQ(transport->count(), stalled + 2);
        EXPECT_EQ(sent(stalled + 1), sent(stalled));
        EXPECT_TRUE(transport->wasCancelled(stalled));
        // The bid-on list reloads through its pull-down, which shows it.
        EXPECT_EQ(header->isRefreshing(), c.byPull || list.setup().refreshesThroughHeader);
        EXPECT_EQ(shown(list), before);

        answerAt(stalled + 1, reply({row("5", 3, 1, day(11, 2))}));
        EXPECT_EQ(shown(list), (Texts{"[2026年11月] 债权5"}));
        // The answer to the second request also ends the header and the loading state that the
        // first had begun.
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_FALSE(list.isLoading);
        transport->abandonPending();
        opener->dismissViewController(false);
        drain();
    }
}

// ---- Opening a row

TEST_F(DebtListsTest, ATransferRowOpensThePageOfItsStatus) {
    struct Case {
        int status;
        int type;
        const char* opens;
    };
    // The type matters at statuses 1 and 2: with type 1 they open the waiting page, while 1 with
    // type 0 and 2 with type 2 open the auction. The statuses -4 and 5 open nothing. The auction
    // page is also handed the name and the price, 3950.5 as 3950.
    const Case cases[] = {
        {-2, 0, "failure ts-0"},
        {-3, 2, "failure ts-1"},
        {-5, 1, "failure ts-2"},
        {-1, 0, "no pass ts-3"},
        {0, 2, "audit ts-4"},
        {1, 1, "wait ts-5"},
        {2, 1, "wait ts-6"},
        {1, 0, "auction ts-7 借款7 3950"},
        {2, 2, "auction ts-8 借款8 3950"},
        {3, 0, "sold ts-9"},
        {4, 1, "wait ts-10"},
        {-4, 0, ""},
        {5, 0, ""},
    };
    // The position of a case is also its id, so "ts-7" can only come from the eighth row. All rows
    // share one day and therefore one section, which makes the position the row number in section
    // 0 as well.
    std::vector<Json> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(row(std::to_string(i), cases[i].status, cases[i].type, day(12, 1)));
    open();
    answerAt(0, reply(rows));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(opens(*transfers, static_cast<int>(i), 0), cases[i].opens) << cases[i].status;
}

// The type badge lies over the row, in both lists: a finger on it reaches the
// row, which opens the page of its status as a tap elsewhere on it does.
TEST_F(DebtListsTest, AFingerOnTheTypeBadgeOpensItsRow) {
    open();
    // The ids differ between the lists, so the page opened also tells which list took the tap.
    answerAt(0, reply({row("0", 0, 2, day(12, 1))}));
    answerAt(1, reply({row("1", 1, 1, day(12, 1))}));
    struct Case {
        const char* list;
        std::shared_ptr<DebtListViewController> shown;
        int tab;
        const char* opens;
    };
    const Case cases[] = {
        {"transfers", transfers, DebtManagementViewController::kTransfersTag, "audit ts-0"},
        {"bid on", assignees, DebtManagementViewController::kAssignmentsTag, "bought as-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        tapTab(c.tab);
        // The frames must be final before the badge's place is measured, or the hit test would
        // look at the wrong point.
        window->layoutIfNeeded();
        // Asks the table for the cell it has on screen. A cell made anew through the data source,
        // as in shown(), would not be placed in the window.
        auto cell =
            std::dynamic_pointer_cast<DebtManagementCell>(c.shown->listView->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        // Converted to the coordinates of the window, because the hit test starts there. The
        // middle of the badge is the point touched.
        const kit::Rect badge = cell->typeBtn->convertRect(cell->typeBtn->bounds(), nullptr);
        const auto met = window->hitTest({badge.midX(), badge.midY()});
        ASSERT_NE(met, nullptr);
        // The badge must let the touch through. If it took the touch itself, the row beneath would
        // never hear of it.
        EXPECT_NE(met, cell->typeBtn);
        const auto before = navigation->topViewController();
        ASSERT_TRUE(driver.tap(met));
        advance(1);
        EXPECT_EQ(opened(before), c.opens);
    }
}

TEST_F(DebtListsTest, ABidOnRowOpensThePageOfItsStatus) {
    struct Case {
        int status;
        const char* opens;
    };
    // A directed offer gets the transfer's sign under signId.
    const Case cases[] = {
        {-1, "lost as-0"},
        {0, "bidding as-1 ts-1"},
        {1, "bought as-2"},
        {2, "offer ts-3 借款3 3950 4101"},
        {3, "confirm ts-4 借款4 as-4 3950 4101"},
        {4, ""},
        {-2, ""},
    };
    std::vector<Json> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(row(std::to_string(i), cases[i].status, 1, day(12, 1)));
    open();
    // Request 1 is the bid-on list's, sent at the opening, so its rows are in place before its tab
    // is first shown.
    answerAt(1, reply(rows));
    tapTab(DebtManagementViewController::kAssignmentsTag);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(opens(*assignees, static_cast<int>(i), 0), cases[i].opens) << cases[i].status;
}

}  // namespace
}  // namespace debt_lists_test
}  // namespace mw

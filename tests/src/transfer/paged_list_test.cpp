/*
 * Checks that paged lists ignore a page reply that belongs to a list already replaced. The
 * scripted transport holds each request until a test answers it by index, so a test can leave page
 * 2 unanswered, start the list again, and deliver the two replies in either order. The first
 * fixture runs this on the transfer market, the second on both tabs of a user's own rights, and
 * both build on a base that resets the shared application state around each test. After the
 * replies, each run pulls up once more to see that paging goes on from page 1 of the new list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "transfer/debt_management_view_controller.h"
#include "transfer/transfer_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace paged_list_test {
namespace {

using Params = std::map<std::string, std::string>;
using Json = kit::Json;
using Texts = std::vector<std::string>;

// A market reply holding the rights `first` … `first` + count − 1.
std::string marketPage(int first, int count) {
    // Three days ahead of the test clock, in milliseconds: 3 * 86400 is 259200 s, added to now and
    // multiplied by 1000. The cast matches the %lld below.
    const auto end = static_cast<long long>((kit::Clock::current().now() + 3 * 86400) * 1000);
    std::string items;
    // The comma goes before each item but the first, so the joined text stays valid JSON.
    // marketPage(50, 3) yields ids 50, 51 and 52; a count of 0 yields an empty list.
    for (int i = 0; i < count; ++i) {
        items += kit::format(R"(%@{"id": %d, "title": "债权%d", "apr": "12.5", "end_time": {"time": %lld},
            "debt_amount": 20000, "transfer_price": 9800, "max_price": 9950, "join_times": 3})",
                             std::string(i > 0 ? "," : ""), first + i, first + i, end);
    }
    return R"({"error": "-1", "msg": "", "list": [)" + items + "]}";
}

// The application, banner, alerts and sort directions are shared by the whole process, so both
// ends of a test reset them. The members are built before the constructor body, which is why it
// can already fill in `app`, and they outlive the destructor body.
class ListTestCase : public kit::testing::TestCase {
  protected:
    ListTestCase() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        // The directions are static and outlive any one market screen; a direction left by another
        // test would change what the first sort tap sends.
        TransferViewController::resetSortDirections();
    }
    ~ListTestCase() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
        TransferViewController::resetSortDirections();
    }

    // `index` counts all requests recorded so far, answered or not. The drain lets the screen take
    // in the reply before the caller looks at it.
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            // These two are left out so that the remaining parameters can be compared whole with a
            // fixed map.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Both helpers need at least one recorded request: with none, the unsigned count() - 1 wraps
    // to the largest index.
    Params lastSent() const { return sent(transport->count() - 1); }
    std::size_t last() const { return transport->count() - 1; }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
};

// ---- The transfer market: every sort, search, filter and reload starts a new list

class MarketPagesTest : public ListTestCase {
  protected:
    // Starts each run from a new screen showing rows 1 to 10. Requests of the run before are
    // abandoned first, and the directions are reset so that the sort case gets the same orderType
    // in both of its runs.
    void show() {
        TransferViewController::resetSortDirections();
        transport->abandonPending();
        market = kit::make<TransferViewController>();
        window->setRootViewController(kit::make<BaseNavigationVC>(market));
        window->makeKeyAndVisible();
        drain();
        respond(last(), marketPage(1, 10));
        advance(5);
    }
    std::vector<std::int64_t> shownIds() const {
        std::vector<std::int64_t> ids;
        // The table has one section per right, in step with dataArrays. If it had more sections
        // than data, at() would throw instead of reading past the end.
        for (int s = 0; s < market->tableView->numberOfSections(); ++s)
            ids.push_back(market->dataArrays.at(static_cast<std::size_t>(s)).creditorId);
        return ids;
    }

    std::shared_ptr<TransferViewController> market;
};

// Runs four ways of starting a new list, each with the old page 2 arriving after and before the
// new page 1. Rows 11 to 15 come from the old list and must not show in either order.
TEST_F(MarketPagesTest, APlainPageAnsweredForAnEarlierListIsDropped) {
    // The parameters of page 2 for a list with no search, filter or sort. `with` copies them and
    // overwrites what a case changes, so a parameter that leaks from one case into another breaks
    // the comparison.
    const Params plain{{"OPT", "30"},    {"body", ""},       {"apr", "0"},     {"debtAmount", "0"},
                       {"loanType", ""}, {"orderType", "0"}, {"keywords", ""}, {"currPage", "2"}};
    auto with = [&plain](const Params& changes) {
        Params params = plain;
        for (const auto& [key, value] : changes) params[key] = value;
        return params;
    };
    struct Case {
        const char* name;
        std::function<void()> start;
        // What the pull-up after the new list's page 1 sends.
        Params nextPage;
    };
    // The lambdas are stored before any market exists. They reach `market` through the fixture
    // when they run, so each uses the screen that show() has just made.
    const std::vector<Case> cases{
        {"search",
         [&] {
             ASSERT_TRUE(driver.type(market->searchBar, "车贷"));
             ASSERT_TRUE(driver.search(market->searchBar));
         },
         with({{"keywords", "车贷"}})},
        {"filter",
         [&] {
             // The filter arrives as a notification with three strings. Their order matters: the
             // expected request below has them as apr, debtAmount and loanType.
             kit::NotificationCenter::defaultCenter().post("screen2",
                                                           std::vector<std::string>{"2", "3", "14"});
             drain();
         },
         with({{"apr", "2"}, {"debtAmount", "3"}, {"loanType", "14"}})},
        {"sort",
         [&] {
             ASSERT_TRUE(driver.tap(market->sortArrays.at(2)));
             drain();
         },
         with({{"orderType", "3"}})},
        {"pull-down", [&] { ASSERT_TRUE(driver.pullToRefresh(market->tableView)); }, plain},
    };
    for (const Case& c : cases) {
        for (const bool lateLast : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (lateLast ? ", the plain page 2 last" : ", the plain page 2 first"));
            show();
            advance(2);
            ASSERT_TRUE(driver.loadMore(market->tableView));
            // The index is kept because last() moves on as soon as the new list sends its own
            // request.
            const std::size_t plainTwo = last();
            ASSERT_EQ(sent(plainTwo).at("currPage"), "2");
            c.start();
            const std::size_t newOne = last();
            // Proves that the start sent a request of its own; otherwise the two replies below
            // would go to the same one.
            ASSERT_NE(newOne, plainTwo);
            if (lateLast) respond(newOne, marketPage(50, 3));
            respond(plainTwo, marketPage(11, 5));
            if (!lateLast) respond(newOne, marketPage(50, 3));
            EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{50, 51, 52}));

            // The new list's own page 2 is asked for, and only its rows follow.
            advance(5);
            ASSERT_TRUE(driver.loadMore(market->tableView));
            // Page 2, not 3, shows that the dropped reply did not move the page count; the other
            // parameters show that the new list's search, filter or sort is still in force.
            EXPECT_EQ(lastSent(), c.nextPage);
            respond(last(), marketPage(60, 2));
            EXPECT_EQ(shownIds(), (std::vector<std::int64_t>{50, 51, 52, 60, 61}));
        }
    }
}

// ---- My creditor rights: both tabs reload over a pull-up

class MyRightsPagesTest : public ListTestCase {
  protected:
    // The id goes into the title and both signs, so the titles are enough to tell rows apart.
    static Json row(int id) {
        return {{"title", "债权" + std::to_string(id)},
                {"status", 0},
                {"type", 0},
                {"transfer_price", 3950.5},
                {"max_price", 4100.7},
                {"signId", "as-" + std::to_string(id)},
                {"sign", "ts-" + std::to_string(id)},
                {"name", "借款"},
                {"end_time", nullptr},
                {"transaction_time", nullptr}};
    }
    static std::string rows(std::initializer_list<int> ids) {
        Json list = Json::array();
        for (int id : ids) list.push_back(row(id));
        return Json{{"error", "-1"}, {"msg", ""}, {"list", list}}.dump();
    }
    // The row titles as drawn.
    static Texts titles(DebtListViewController& list) {
        Texts out;
        auto& table = *list.listView;
        // The counts below are read after a reload, so they reflect the list's present data.
        table.reloadData();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int r = 0; r < table.numberOfRowsInSection(section); ++r) {
                auto cell = std::dynamic_pointer_cast<DebtManagementCell>(
                    list.cellForRowAtIndexPath(table, {section, r}));
                // A cell of another type is written as "?", which fails the comparison of titles
                // instead of dereferencing null.
                out.push_back(cell ? cell->titleLabel->text() : "?");
            }
        }
        return out;
    }
    // The container as the account centre opens it, both lists at page 1.
    void open() {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto opener = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        const std::size_t first = transport->count();
        screen = kit::make<DebtManagementViewController>();
        opener->presentViewController(kit::make<BaseNavigationVC>(screen), false);
        drain();
        // One request for each tab. Both get the same row, so the test need not know which tab
        // asked first.
        ASSERT_EQ(transport->count(), first + 2);
        respond(first, rows({1}));
        respond(first + 1, rows({1}));
    }

    std::shared_ptr<DebtManagementViewController> screen;
};

TEST_F(MyRightsPagesTest, AReloadWhilePageTwoIsOutShowsEachRowOnce) {
    struct Case {
        const char* name;
        bool assignments;
        std::function<void(DebtListViewController&)> reload;
    };
    // The second case reloads without a gesture, through the notification that the auction screen
    // posts after a closed deal.
    const std::vector<Case> cases{
        {"my transfers, pull-down", false,
         [this](DebtListViewController& list) { ASSERT_TRUE(driver.pullToRefresh(list.listView)); }},
        {"my transfers, a deal closed", false,
         [](DebtListViewController&) { kit::NotificationCenter::defaultCenter().post("markupSuccess"); }},
        {"rights I bid on, pull-down", true,
         [this](DebtListViewController& list) { ASSERT_TRUE(driver.pullToRefresh(list.listView)); }},
    };
    for (const Case& c : cases) {
        for (const bool lateLast : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lateLast ? ", page 2 last" : ", page 2 first"));
            open();
            // The cast gives both arms the common base type. The reference is good until the next
            // open() replaces `screen`.
            DebtListViewController& list =
                c.assignments ? static_cast<DebtListViewController&>(*screen->assigneeDebtView)
                              : *screen->transferDebtView;
            // After open() the transfers tab is in front, so just the other one needs a tap, and
            // time for the swap to end before the list is pulled.
            if (c.assignments) {
                ASSERT_TRUE(driver.tap(screen->tabButton(DebtManagementViewController::kAssignmentsTag)));
                advance(DebtManagementViewController::kSwapDuration);
            }
            ASSERT_TRUE(driver.loadMore(list.listView));
            const std::size_t pageTwo = last();
            ASSERT_EQ(sent(pageTwo).at("currPage"), "2");
            c.reload(list);
            drain();
            const std::size_t pageOne = last();
            ASSERT_EQ(sent(pageOne).at("currPage"), "1");
            if (lateLast) respond(pageOne, rows({1}));
            respond(pageTwo, rows({2}));
            if (!lateLast) respond(pageOne, rows({1}));
            // Row 2 belongs to the pull-up made before the reload. Were it kept, the next page 2
            // would show it a second time.
            EXPECT_EQ(titles(list), (Texts{"债权1"}));

            ASSERT_TRUE(driver.loadMore(list.listView));
            EXPECT_EQ(lastSent().at("currPage"), "2");
            respond(last(), rows({2}));
            EXPECT_EQ(titles(list), (Texts{"债权1", "债权2"}));
        }
    }
}

}  // namespace
}  // namespace paged_list_test
}  // namespace mw

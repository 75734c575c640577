/*
 * Runs five list scenarios through one shared sequence against a scripted transport that lets the
 * test choose which request is answered, and when. Each scenario hands over a List of closures
 * around its own screen; the loop at the end opens it, answers page 1, sends the older request,
 * starts the newer list and then answers the two in reverse order. Replies come from one builder
 * per screen, because the screens read different keys. Request indexes tie the steps together, so
 * the newer step has to send exactly one request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/bid_records_view_controller.h"
#include "account/collection_view_controller.h"
#include "account/financial_bills_view_controller.h"
#include "account/fund_record_view_controller.h"
#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/json.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "user/user_info.h"

// The account lists where a page of an older list can come back after a newer
// list has started: a search or a filter while a pull-up is out, and the lists
// the screen gallery does not open. The older page must add nothing to the
// newer list, and the newer list goes on from its own page 2.
namespace mw {
namespace paged_list_test {
namespace {

using Json = kit::Json;
using Names = std::vector<std::string>;
using Params = std::map<std::string, std::string>;

// 28 July 2024, 09:00 at GMT+8.
constexpr long long kJul28 = 1722128400000;

// The destructor body runs while every member is still alive. After it the members go in reverse
// order of declaration: window, root, driver, transport, and the time zone last.
class PagedListTest : public kit::testing::TestCase {
  protected:
    // The zone is fixed at GMT+8 so that day strings do not depend on the machine running the
    // test. The shared application is reset before the delegate and its user are set, so each test
    // starts from this user.
    PagedListTest() : zone_(kit::TimeZone::gmt8()) {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }
    ~PagedListTest() override {
        // Requests left unanswered are dropped here, while the transport and the screens still
        // exist.
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    // Presented as the root of a container of its own, as its openers show
    // these lists; page 1 has been asked for.
    void present(const std::shared_ptr<kit::ViewController>& screen) {
        // The empty root needs a visible window before it can present anything. A new root and
        // window are made on each call, so one test body can open several screens in turn. The
        // transport stays the same and its request count runs on, which is why callers look
        // requests up through last() and not by fixed numbers.
        root = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain();
        root->presentViewController(kit::make<kit::NavigationController>(screen), false);
        drain();
    }
    // Answers the request at this index, which need not be the latest: that is how an older page
    // is delivered after a newer one. The drain lets the screen take in the reply before the
    // caller checks it.
    void respond(std::size_t index, const Json& body) {
        transport->respond(index, 200, "text/plain", body.dump());
        drain();
    }
    // Needs at least one request sent: with a count of 0 the result wraps to the largest size_t.
    std::size_t last() const { return transport->count() - 1; }
    // Sums over the sections, so the result does not depend on how a list groups its rows: two
    // sections of one row and one section of two rows both give 2.
    static int rowsIn(kit::TableView& table) {
        int rows = 0;
        for (int section = 0; section < table.numberOfSections(); ++section)
            rows += table.numberOfRowsInSection(section);
        return rows;
    }
    // A key sent twice keeps its later value. Callers read the result with at(), which throws on a
    // key that was not sent and so fails the test.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(last()).query) params[key] = value;
        return params;
    }

    // Declared first, so the zone is in place before the transport and the driver are made and is
    // given back after they are gone.
    kit::ScopedDeviceTimeZone zone_;
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::Window> window;
};

// The total of 60 stays far above the one or two rows a case sends, so no reply announces its list
// as complete.
Json listReply(const Json& rows) {
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", 60}, {"list", rows}};
}

Json bills(const Names& names) {
    Json rows = Json::array();
    for (const auto& name : names)
        rows.push_back(
            {{"title", name}, {"status", 0}, {"sign", name}, {"repayment_time", {{"time", kJul28}}}});
    return listReply(rows);
}

// The name goes in as bid_id as well as title, and the tenders scenario reads it back from the
// record's bidId.
Json tenders(const Names& names) {
    Json rows = Json::array();
    for (const auto& name : names)
        rows.push_back({{"invest_amount", "100"},
                        {"time", {{"time", kJul28}}},
                        {"transfer_status", 0},
                        {"bid_id", name},
                        {"title", name}});
    return listReply(rows);
}

// The rows sit one level deeper here, in a page inside a page, and the total is called totalCount,
// so listReply does not fit.
Json fundRecords(const Names& names) {
    Json rows = Json::array();
    for (const auto& name : names)
        rows.push_back({{"amount", 1}, {"type", 1}, {"name", name}, {"time", {{"time", kJul28}}}});
    return {{"error", "-1"}, {"msg", ""}, {"page", {{"page", rows}, {"totalCount", 60}}}};
}

Json collections(const Names& names) {
    Json rows = Json::array();
    for (const auto& name : names) rows.push_back({{"title", name}, {"transfer_status", 0}});
    return listReply(rows);
}

// One list as the cases drive it.
struct List {
    std::shared_ptr<kit::ViewController> screen;
    std::shared_ptr<kit::TableView> table;
    // A reply of rows so named.
    std::function<Json(const Names&)> page;
    // The names of the rows the list holds, in order.
    std::function<Names()> shown;
    // Sends the older list's request.
    std::function<void()> older;
    // Starts the newer list: its page 1.
    std::function<void()> newer;
    // What the newer list's later pages carry; none for a list without a pull-up.
    Params newerKeys;
};

TEST_F(PagedListTest, APageOfAnOlderListAddsNothingToTheNewerOne) {
    // Two scenarios share the bills screen and differ in how the newer list starts and in the keys
    // it must carry. The screen is made in here, so newer receives it as an argument; the closures
    // hold it by shared pointer and stay valid after this lambda returns.
    const auto billList = [this](std::function<void(FinancialBillsViewController&)> newer, Params keys) {
        auto screen = kit::make<FinancialBillsViewController>();
        present(screen);
        return List{screen,
                    screen->listView,
                    bills,
                    [screen] {
                        Names names;
                        for (const auto& bill : screen->dataArrays) names.push_back(bill.title);
                        return names;
                    },
                    [this, screen] { ASSERT_TRUE(driver.loadMore(screen->listView)); },
                    [screen, newer] { newer(*screen); },
                    std::move(keys)};
    };
    struct Case {
        const char* name;
        std::function<List()> open;
    };
    const std::vector<Case> cases{
        {"the lender's bills: a search while a pull-up is out",
         [&] {
             return billList(
                 [this](FinancialBillsViewController& screen) {
                     // A failed ASSERT leaves only this closure, not the test. If the search is
                     // then never sent, the request count checked in the loop is one short and
                     // ends the test there.
                     ASSERT_TRUE(driver.tap(screen.searchBar->searchField()));
                     ASSERT_TRUE(driver.type(screen.searchBar, "车辆"));
                     ASSERT_TRUE(driver.search(screen.searchBar));
                 },
                 {{"key", "车辆"}, {"payType", "0"}});
         }},
        // No control builds the filter bar: its choice is called directly.
        {"the lender's bills: a filter while a pull-up is out",
         [&] {
             // The 2 has to reach the request as payType 2, with the search key still sent, but
             // empty.
             return billList([](FinancialBillsViewController& screen) { screen.chooseAtSection(0, 2); },
                             {{"key", ""}, {"payType", "2"}});
         }},
        {"tenders: a pull-down while a pull-up is out",
         [this] {
             auto screen = kit::make<BidRecordsViewController>();
             present(screen);
             return List{screen,
                         screen->listView,
                         tenders,
                         [screen] {
                             Names names;
                             for (const auto& record : screen->collectionArrays)
                                 names.push_back(record.bidId);
                             return names;
                         },
                         [this, screen] { ASSERT_TRUE(driver.loadMore(screen->listView)); },
                         [this, screen] { ASSERT_TRUE(driver.pullToRefresh(screen->listView)); },
                         {{"OPT", "40"}}};
         }},
        // No control builds the date panel: its handlers are called directly.
        {"fund records: a date range while a pull-up is out",
         [this] {
             auto screen = kit::make<FundRecordViewController>();
             present(screen);
             return List{
                 screen,
                 screen->listView,
                 fundRecords,
                 [screen] {
                     Names names;
                     for (const auto& record : screen->dataArrays) names.push_back(record.name);
                     return names;
                 },
                 [this, screen] { ASSERT_TRUE(driver.loadMore(screen->listView)); },
                 [screen] {
                     // The field belongs to no view; its tag names the start date to the handler.
                     // No date is picked or typed: beginning the edit and then confirming must be
                     // enough for the request to carry the current day of clock() as startTime.
                     auto field = kit::make<kit::TextField>(kit::Rect(0, 0, 90, 23));
                     field->tag = FundRecordViewController::kStartFieldTag;
                     screen->textFieldDidBeginEditing(*field);
                     const auto confirm = kit::make<kit::Control>();
                     confirm->tag = FundRecordViewController::kConfirmTag;
                     screen->btnClick(*confirm);
                 },
                 {{"startTime", kit::formatDate(clock().now(), "yyyy-MM-dd", kit::TimeZone::gmt8())}}};
         }},
        // The list has no pull-up: the older list is the pull-down's.
        {"bids in collection: a transfer made while a pull-down is out",
         [this] {
             auto screen = kit::make<CollectionViewController>();
             present(screen);
             return List{
                 screen,
                 screen->listView,
                 collections,
                 [screen] {
                     Names names;
                     for (const auto& record : screen->dataArrays) names.push_back(record.title);
                     return names;
                 },
                 [this, screen] { ASSERT_TRUE(driver.pullToRefresh(screen->listView)); },
                 [] {
                     // This closure holds no screen and reaches it only through the notification,
                     // so the screen has to be alive and listening. The List and its other
                     // closures keep it alive.
                     kit::NotificationCenter::defaultCenter().post(CollectionViewController::kFinanceSuccess);
                 },
                 {}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const List list = c.open();
        // The newest request here is page 1, sent while the screen was opening.
        respond(last(), list.page({"旧1", "旧2"}));
        list.older();
        // Taken before the newer list sends anything, since last() moves on with each request. If
        // page 1 was request 0, older is 1, the newer page 1 is request 2 and the count is 3,
        // which is older + 2.
        const std::size_t older = last();
        list.newer();
        drain();
        ASSERT_EQ(transport->count(), older + 2);
        EXPECT_EQ(lastSent().at("currPage"), "1");

        // The newer request is answered first and the older one after it. The records and the
        // table's rows are checked separately, as one could change without the other.
        respond(last(), list.page({"新1"}));
        respond(older, list.page({"迟1", "迟2"}));
        EXPECT_EQ(list.shown(), (Names{"新1"}));
        EXPECT_EQ(rowsIn(*list.table), 1);
        EXPECT_FALSE(kit::RefreshHeader::of(*list.table)->isRefreshing());

        // The list of bids in collection ends here: it has no footer to check and no page 2 to ask
        // for.
        if (list.newerKeys.empty()) continue;
        EXPECT_FALSE(kit::LoadMoreFooter::of(*list.table)->isRefreshing());
        ASSERT_TRUE(driver.loadMore(list.table));
        // The older pull-up must leave no trace in the page counter: one step too many would ask
        // for page 3.
        EXPECT_EQ(lastSent().at("currPage"), "2");
        for (const auto& [key, value] : list.newerKeys) EXPECT_EQ(lastSent().at(key), value) << key;
        respond(last(), list.page({"新2"}));
        // Page 2 is added after page 1 and does not replace it.
        EXPECT_EQ(list.shown(), (Names{"新1", "新2"}));
        EXPECT_EQ(rowsIn(*list.table), 2);
    }
}

}  // namespace
}  // namespace paged_list_test
}  // namespace mw

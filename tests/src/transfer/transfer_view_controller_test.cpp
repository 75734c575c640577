/*
 * Drives the market screen from outside, through taps, typing, pulls and notifications, and checks
 * what goes out on a scripted transport and what the screen shows after each reply. Requests stay
 * unanswered until a test responds, so a test can fix the order of replies, fail one or leave it
 * pending. A typical test opens the market with one answered page, acts, compares the last
 * request's parameters, answers it and compares the shown ids and the banner. Sort flags, network
 * state and the application object are shared between tests, so the fixture resets them on both
 * sides of each one.
 */
#include "transfer/transfer_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/archive.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"
#include "transfer/auction_view_controller.h"
#include "transfer/creditor_transfer_table_view_cell.h"
#include "transfer/details_of_creditor_view_controller.h"

namespace mw {
namespace transfer_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// One right on sale as operation 30 sends it, its auction ending `endsIn`
// seconds from now.
std::string item(const std::string& id, double endsIn = 3 * 86400) {
    // The clock counts in seconds and the reply carries milliseconds, hence the factor 1000. The
    // value is long long to match the %lld below.
    const auto end = static_cast<long long>((kit::Clock::current().now() + endsIn) * 1000);
    return kit::format(R"({"id": %@, "title": "债权%@", "transfer_reason": "资金周转", "apr": "12.5",
        "is_quality_debt": false, "end_time": {"time": %lld}, "repayment_time": null,
        "debt_amount": 20000000.15, "transfer_price": 9800, "max_price": 9950.25, "join_times": 3})",
                       id, id, end);
}

// A successful reply whose list holds the rights `first` … `first` + count − 1.
std::string page(int first, int count) {
    // The comma goes before each item except the first, so a count of 1 has no separator and a
    // count of 0 gives an empty list.
    std::string items;
    for (int i = 0; i < count; ++i) items += (i > 0 ? "," : "") + item(std::to_string(first + i));
    return R"({"error": "-1", "msg": "", "list": [)" + items + "]}";
}
const std::string kEmpty = R"({"error": "-1", "msg": "", "list": []})";

// Holds the scripted transport, the driver that plays the user, and the screen under test with the
// navigator and window that show it. The helpers work on `screen`, so a test must set it, by
// showWith() or by assigning show(), before using them.
class TransferMarketTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The sort flags belong to the class and not to one market, so without this reset the first
    // tap on a sort item could send the second of its two codes.
    TransferMarketTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        TransferViewController::resetSortDirections();
    }
    // Pending requests are dropped first, so none is left to be answered during the teardown. The
    // network is switched back on because a test may end, or stop at a failed assertion, while it
    // is off.
    ~TransferMarketTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
        TransferViewController::resetSortDirections();
    }

    // The market as a tab root in the key window; its appearance has asked page 1.
    std::shared_ptr<TransferViewController> show() {
        auto market = kit::make<TransferViewController>();
        navigation = kit::make<BaseNavigationVC>(market);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Lets the work queued by the first appearance run, so the request for page 1 is already
        // recorded when the caller looks at the transport.
        drain();
        return market;
    }
    // Usable only for the first request of a test, since it insists on a count of exactly 1. A
    // failed ASSERT leaves just this helper, not the test that called it.
    void showWith(const std::string& body) {
        screen = show();
        ASSERT_EQ(transport->count(), 1u);
        respondLast(body);
    }
    // Reaches only the newest request. To answer an older one, a test keeps its index and calls
    // transport->respond() itself.
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // The request ends in a transport error with no body, unlike a reply that arrives and carries
    // an error code.
    void failLast() {
        transport->failLast(kit::Error::timedOut());
        drain();
    }
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        kit::Application::shared().setDelegate(delegate);
    }
    // Leaves out `_t` and `_s` so that the rest can be compared as a whole map. A key sent with an
    // empty value stays in, which keeps it distinct from a key that was not sent.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Needs at least one recorded request: with none, the unsigned subtraction wraps round to a
    // huge index.
    Params lastSent() const { return sent(transport->count() - 1); }
    // The number of sections comes from the table and the ids from the data behind it, one right
    // to a section. If the table claims more sections than there are rights, at() throws instead
    // of reading past the end.
    std::vector<std::int64_t> shownIds() const {
        std::vector<std::int64_t> ids;
        for (int s = 0; s < screen->tableView->numberOfSections(); ++s)
            ids.push_back(screen->dataArrays.at(s).creditorId);
        return ids;
    }
    // The expected counterpart of shownIds(): ids(50, 2) is {50, 51}, matching the rights that
    // page(50, 2) sends.
    std::vector<std::int64_t> ids(int first, int count) const {
        std::vector<std::int64_t> out;
        for (int i = 0; i < count; ++i) out.push_back(first + i);
        return out;
    }
    // The table is laid out before it is asked for the cell, and the cell before its labels are
    // read. The result is null when there is no cell or it is of another type, so callers check
    // it.
    std::shared_ptr<CreditorTransferTableViewCell> card(int section) {
        screen->tableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CreditorTransferTableViewCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
    void search(const std::string& text) {
        ASSERT_TRUE(driver.type(screen->searchBar, text));
        ASSERT_TRUE(driver.search(screen->searchBar));
    }
    // The entries are, in order, the values sent as apr, debtAmount and loanType: {"2", "3", "14"}
    // goes out as apr 2, debtAmount 3 and loanType 14.
    void postFilter(const std::vector<std::string>& filter) {
        kit::NotificationCenter::defaultCenter().post("screen2", filter);
        drain();
    }
    void tapSort(int index) {
        ASSERT_TRUE(driver.tap(screen->sortArrays.at(static_cast<std::size_t>(index))));
        drain();
    }
    void loadMore() {
        advance(2);
        ASSERT_TRUE(driver.loadMore(screen->tableView));
    }
    // An empty result means that no banner is visible, or one without text. Tests call quiet()
    // between steps so that an earlier banner is not taken for the new one.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    void quiet() { advance(5); }  // lets a banner go
    // The archived reply of the plain page 1 in the default order.
    std::optional<kit::Json> plainCache() const {
        // Goes by the remembered name and not the screen's current one, which changes once a
        // reload runs under a filter.
        return kit::readArchive(TransferViewController::cachePathFor(plainCacheName_));
    }
    // Call it while the latest reload is still the plain one; later the screen may name another
    // file.
    void rememberPlainCacheName() { plainCacheName_ = screen->transferFileName; }

    // Members are destroyed in reverse order, so the window, navigator and screen release their
    // references before the driver and the transport go.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<TransferViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::string plainCacheName_;
};

// The full parameter set of a plain first page. Other expectations are written as changes to it,
// so a key added to the request by mistake fails them too.
const Params kPlain{{"OPT", "30"},    {"body", ""},       {"apr", "0"},     {"debtAmount", "0"},
                    {"loanType", ""}, {"orderType", "0"}, {"keywords", ""}, {"currPage", "1"}};

// Takes its first argument by value, so the constants stay as they are. It can replace or add a
// key but not remove one; a key that must be absent is erased separately.
Params with(Params params, const Params& changes) {
    for (const auto& [key, value] : changes) params[key] = value;
    return params;
}

// The steps run on one market and build on each other. The order code 3 from the second sort item
// lasts through the search and the filter until the first item puts it back to 0, so moving a step
// changes what the later ones must expect.
TEST_F(TransferMarketTest, EachPathSendsItsKeys) {
    showWith(page(1, 10));
    EXPECT_EQ(sent(0), kPlain);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->searchBar);
    EXPECT_EQ(screen->searchBar->placeholder(), "查找");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->title(), "债权转让");
    EXPECT_EQ(screen->sortArrays.size(), 5u);
    EXPECT_EQ(screen->sortArrays[3]->nameLabel->text(), "时间");

    struct Step {
        const char* name;
        std::function<void()> act;
        Params expected;
    };
    // The first page of a search carries no loanType at all, while its later pages send the key
    // empty, as the pull-up step below expects.
    Params searchFirst = with(kPlain, {{"keywords", "车贷"}, {"orderType", "3"}});
    searchFirst.erase("loanType");
    // Built from the plain set, so it also demands that the filter clears the keywords of the
    // search before it.
    const Params filtered =
        with(kPlain, {{"apr", "2"}, {"debtAmount", "3"}, {"loanType", "14"}, {"orderType", "3"}});
    const std::vector<Step> steps{
        {"pull-up, plain", [&] { loadMore(); }, with(kPlain, {{"currPage", "2"}})},
        {"sort tap", [&] { tapSort(2); }, with(kPlain, {{"orderType", "3"}})},
        {"pull-up in the new order", [&] { loadMore(); },
         with(kPlain, {{"currPage", "2"}, {"orderType", "3"}})},
        {"search", [&] { search("车贷"); }, searchFirst},
        {"pull-up, search", [&] { loadMore(); },
         with(kPlain, {{"keywords", "车贷"}, {"orderType", "3"}, {"currPage", "2"}})},
        {"filter",
         [&] {
             postFilter({"2", "3", "14"});
         },
         filtered},
        {"pull-up, filter", [&] { loadMore(); }, with(filtered, {{"currPage", "2"}})},
        {"pull-down repeats the filter", [&] { ASSERT_TRUE(driver.pullToRefresh(screen->tableView)); },
         filtered},
        {"sort tap under the filter", [&] { tapSort(0); }, with(filtered, {{"orderType", "0"}})},
        {"AuctionRefresh",
         [&] {
             // Expected to ask page 1 again with the filter and the order still in force, not to
             // fall back to the plain list.
             kit::NotificationCenter::defaultCenter().post("AuctionRefresh", 0);
             drain();
         },
         with(filtered, {{"orderType", "0"}})},
    };
    for (const auto& step : steps) {
        const std::size_t before = transport->count();
        step.act();
        // Checked before the parameters: if the step sent nothing, lastSent() would describe an
        // earlier request.
        ASSERT_EQ(transport->count(), before + 1) << step.name;
        EXPECT_EQ(lastSent(), step.expected) << step.name;
        respondLast(page(100, 10));
        quiet();
    }
    // A reload ends a search: the field is empty again.
    search("车贷");
    respondLast(page(1, 1));
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(screen->searchBar->text(), "");
}

// The second item alternates between codes 1 and 2, the fifth between 7 and 8, while the first
// sends 0 both times. Three taps on the second item give 1, 2, 1, so its next tap, made on a new
// market, must give 2. The fifth was tapped once and goes on with 8, and the fourth starts with 5.
TEST_F(TransferMarketTest, SortFlagsAlternateAndOutliveTheMarket) {
    showWith(page(1, 3));
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i) {
        tapSort(1);
        codes.push_back(lastSent().at("orderType"));
        EXPECT_EQ(screen->sortArrays[1]->sortState,
                  i % 2 == 0 ? SortItem::kArrowAsDrawn : SortItem::kArrowTurned);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"1", "2", "1"}));
    tapSort(4);
    EXPECT_EQ(lastSent().at("orderType"), "7");
    // Only the item tapped last keeps its arrow.
    EXPECT_EQ(screen->sortArrays[1]->sortState, SortItem::kArrowHidden);
    tapSort(0);
    tapSort(0);
    EXPECT_EQ(lastSent().at("orderType"), "0");

    // A second market goes on from the flags the first one left.
    transport->abandonPending();
    // Uses show() because showWith() expects the market's request to be the first of the whole
    // test.
    screen = show();
    tapSort(1);
    EXPECT_EQ(lastSent().at("orderType"), "2");
    tapSort(4);
    EXPECT_EQ(lastSent().at("orderType"), "8");
    tapSort(3);
    EXPECT_EQ(lastSent().at("orderType"), "5");
}

TEST_F(TransferMarketTest, AnEmptySearchSendsNothingAndEmptyPagesSpeakOnPageOneOnly) {
    showWith(page(1, 10));
    const std::size_t before = transport->count();
    // Typing and then deleting leaves a field that was edited but is empty, so the search is
    // submitted with no text.
    ASSERT_TRUE(driver.type(screen->searchBar, "x"));
    ASSERT_TRUE(driver.deleteBackward(screen->searchBar->searchField()));
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(shownIds(), ids(1, 10));

    struct Case {
        const char* name;
        std::function<void()> act;
        std::string banner;
    };
    const std::vector<Case> cases{
        {"plain", [&] { ASSERT_TRUE(driver.pullToRefresh(screen->tableView)); }, ""},
        {"search", [&] { search("无此债权"); }, "无搜索结果"},
        {"filter",
         [&] {
             postFilter({"4", "5", ""});
         },
         "无筛选结果"},
    };
    for (const auto& c : cases) {
        respondLast(page(1, 10));  // pull-down or first page of the mode
        quiet();
        c.act();
        // An empty first page clears the list in each mode, but only a search or a filter says so
        // in a banner.
        respondLast(kEmpty);
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        EXPECT_TRUE(shownIds().empty()) << c.name;
        quiet();
        // In the same mode, a full page 1 and then an empty later page:
        // nothing changes, and the next pull-up asks for the page after it.
        c.act();
        respondLast(page(1, 10));
        quiet();
        loadMore();
        EXPECT_EQ(lastSent().at("currPage"), "2") << c.name;
        // An empty page 2 still counts as received: the list keeps 1 to 10 and the next pull-up
        // asks page 3, whose five rights are appended to give 1 to 15. A failed page, by contrast,
        // is asked again.
        respondLast(kEmpty);
        EXPECT_EQ(bannerText(), "") << c.name;
        EXPECT_EQ(shownIds(), ids(1, 10)) << c.name;
        loadMore();
        EXPECT_EQ(lastSent().at("currPage"), "3") << c.name;
        respondLast(page(11, 5));
        EXPECT_EQ(shownIds(), ids(1, 15)) << c.name;
        quiet();
    }
}

TEST_F(TransferMarketTest, SuccessBannersNameTheModeOfTheirOwnRequest) {
    showWith(page(1, 10));
    // A page 2 asked in plain mode, then a search: the page's reply belongs to
    // no list that shows and goes quietly, and the search's replaces the list.
    loadMore();
    // The index is kept because the search sent next becomes the last request, and the two are
    // then answered in the order they were sent.
    const std::size_t pageTwo = transport->count() - 1;
    search("车贷");
    const std::size_t searched = transport->count() - 1;
    transport->respond(pageTwo, 200, "text/plain", page(11, 5));
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(shownIds(), ids(1, 10));
    transport->respond(searched, 200, "text/plain", page(50, 2));
    drain();
    EXPECT_EQ(bannerText(), "搜索成功");
    EXPECT_EQ(shownIds(), ids(50, 2));
    quiet();

    // A plain reload answered after a filter was sent goes quietly too.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    const std::size_t reload = transport->count() - 1;
    postFilter({"1", "0", ""});
    transport->respond(reload, 200, "text/plain", page(60, 3));
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(shownIds(), ids(50, 2));
    // The filter's request is the newest one, the reload having been sent before it, so
    // respondLast() answers the filter.
    respondLast(page(70, 2));
    EXPECT_EQ(bannerText(), "筛选成功");
    EXPECT_EQ(shownIds(), ids(70, 2));
}

// Covers both kinds of failure, a transport error and a reply with an error code. Neither moves
// the page number on, so page 2 is asked three times, and page 3 only after page 2 has arrived. Of
// the two, only the reply brings a message to show.
TEST_F(TransferMarketTest, AFailedPullUpIsAskedAgain) {
    showWith(page(1, 10));
    loadMore();
    EXPECT_EQ(lastSent().at("currPage"), "2");
    failLast();
    loadMore();
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(R"({"error": "5", "msg": "系统繁忙"})");
    EXPECT_EQ(bannerText(), "系统繁忙");
    loadMore();
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(page(11, 10));
    EXPECT_EQ(shownIds(), ids(1, 20));
    loadMore();
    EXPECT_EQ(lastSent().at("currPage"), "3");
    // A pull-up shows no cache when it fails.
    failLast();
    EXPECT_EQ(shownIds(), ids(1, 20));
    // The footer must leave its loading state after a failure too, not only after a page has
    // arrived.
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->tableView)->isRefreshing());
}

// Each stage uses its own range of ids, so the list on the screen tells which reply or which cache
// it came from: 1 to 3 the plain reload, 20 to 23 a search, 30 to 33 a filter and 40 to 41 the
// reload under the filter.
TEST_F(TransferMarketTest, OnlyReloadsWriteTheCacheAndOnlyTheirFailuresShowIt) {
    const std::string pageOne = page(1, 3);
    showWith(pageOne);
    rememberPlainCacheName();
    ASSERT_TRUE(plainCache());
    // Compares parsed values, so spacing in the stored reply makes no difference.
    EXPECT_EQ(*plainCache(), kit::parseJson(pageOne));

    // A later page, a search and a filter leave it alone.
    loadMore();
    respondLast(page(11, 2));
    search("车贷");
    respondLast(page(20, 4));
    quiet();
    postFilter({"1", "0", ""});
    respondLast(page(30, 4));
    quiet();
    EXPECT_EQ(*plainCache(), kit::parseJson(pageOne));
    const std::string filteredName = screen->transferFileName;
    EXPECT_EQ(filteredName, plainCacheName_);  // only reloads name the cache

    // A failed search, filter or pull-up shows nothing from it.
    search("车贷");
    failLast();
    postFilter({"2", "0", ""});
    failLast();
    loadMore();
    failLast();
    EXPECT_EQ(shownIds(), ids(30, 4));
    EXPECT_EQ(bannerText(), "");

    // A reload under the filter writes its own cache; when the next one
    // fails, that is shown, without "筛选成功".
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // The filter is part of what names the cache, so this reload does not overwrite the plain one.
    EXPECT_NE(screen->transferFileName, plainCacheName_);
    respondLast(page(40, 2));
    quiet();
    respondLast(page(40, 2));
    quiet();
    // Puts 20 to 23 on the screen, so that 40 and 41 after the failed reload can only have come
    // from the cache. They also show that the reload returns to the filter, since the plain cache
    // would give 1 to 3.
    search("车贷");
    respondLast(page(20, 4));
    quiet();
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    failLast();
    EXPECT_EQ(shownIds(), ids(40, 2));
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());

    // Offline, the same, once the cache has been read.
    search("车贷");
    respondLast(page(20, 4));
    quiet();
    // With the network off the test scripts no failure; draining alone has to bring the cached
    // list up.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    drain();
    EXPECT_EQ(shownIds(), ids(40, 2));
    EXPECT_EQ(bannerText(), "");
    // A cancelled reload shows nothing.
    kit::Reachability::setNetworkAvailable(true);
    search("车贷");
    respondLast(page(20, 4));
    quiet();
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // Cancelled before any reply. Were this treated like a failure, the cached 40 and 41 would
    // replace the search result.
    screen->requestClient->cancel();
    drain();
    EXPECT_EQ(shownIds(), ids(20, 4));
}

TEST_F(TransferMarketTest, AppearingAgainReloadsPageOne) {
    showWith(page(1, 3));
    logIn();
    // The arguments are row, then section: each right has a section of its own, so this is the
    // second right, id 2.
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    auto detail = std::dynamic_pointer_cast<DetailsOfCreditorViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->creditorId, "2");
    EXPECT_EQ(detail->titleString, "债权2");
    // The price is passed on with one decimal: 9950.25 becomes 9950.2, not 9950.3.
    EXPECT_EQ(detail->rulingPriceStr, "¥9950.2");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    const std::size_t before = transport->count();
    navigation->popViewController(false);
    drain();
    // Coming back to the market sends exactly one request, the plain page 1.
    EXPECT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent(), kPlain);
}

TEST_F(TransferMarketTest, TheCardButtonBidsOrAsksForALogin) {
    showWith(R"({"error": "-1", "list": [)" + item("7") + "," + item("8", 59) + "]}");
    auto open = card(0);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->tenderBtn->titleForState(kit::ControlState::Normal), "立即竞拍");
    // The right ends 3 * 86400 seconds after the reply was built and the test has not advanced the
    // clock since, so the rest is exactly 3 days, 0 hours and 0 minutes.
    EXPECT_EQ(open->timeLabel->text(), "剩余时间:3天0时0分");
    EXPECT_EQ(open->principalLabelValue->text(), "¥20000000.15");
    EXPECT_TRUE(open->showsReorderControl);

    ASSERT_TRUE(driver.tap(open->tenderBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "请先登录！");
    // Still one controller on the stack: without a login the button raises the alert and pushes
    // nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Dismisses the alert so that the next tap on the same button starts from the bare market.
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    logIn();
    ASSERT_TRUE(driver.tap(open->tenderBtn));
    auto auction = std::dynamic_pointer_cast<AuctionViewController>(navigation->topViewController());
    ASSERT_NE(auction, nullptr);
    EXPECT_EQ(auction->creditorId, "7");
    navigation->popViewController(false);
    drain();
    // Popping the auction made the market reload. The body is built anew, so the 59 seconds of
    // right 8 count from the present time.
    respondLast(R"({"error": "-1", "list": [)" + item("7") + "," + item("8", 59) + "]}");

    // Under a minute left: an inert grey button; the tap reaches the card.
    auto ending = card(1);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->tenderBtn->titleForState(kit::ControlState::Normal), "查看详情");
    ASSERT_TRUE(driver.tap(ending->tenderBtn));
    auto detail = std::dynamic_pointer_cast<DetailsOfCreditorViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->creditorId, "8");
}

// The first four bodies are successes without a usable list: it is missing, null, a string, or an
// array with no object in it. Each must leave the market empty, with the wrong entries skipped.
TEST_F(TransferMarketTest, BadRepliesShowTheEmptyCase) {
    showWith(page(1, 2));
    const std::vector<std::string> bodies{
        R"({"error": "-1"})",
        R"({"error": "-1", "list": null})",
        R"({"error": "-1", "list": "none"})",
        R"({"error": "-1", "list": [1, null, "x", []]})",
    };
    for (const auto& body : bodies) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(body);
        EXPECT_TRUE(shownIds().empty()) << body;
        quiet();
    }
    // A card of nothing but wrong members shows empty figures and no time.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // The error code is a number here and a string elsewhere; both forms must count as success, or
    // no card would show.
    respondLast(R"({"error": -1, "list": [{"id": null, "title": 5, "end_time": "soon", "debt_amount": "abc",
        "max_price": {}, "join_times": null}]})");
    auto shown = card(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->principalLabelValue->text(), "¥0.00");
    EXPECT_EQ(shown->currentPrincipalLabelValue->text(), "¥0.00");
    EXPECT_EQ(shown->bidNumStrLabel->text(), "");
    EXPECT_EQ(shown->timeLabel->text(), "");
    // A reply that is no object is a failure: the list stays.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    respondLast("[]");
    EXPECT_EQ(shownIds().size(), 1u);
}

// The filter is made with the market's view and kept for its life, its view
// (and so its products request) waiting until it shows. No control of the
// market shows it, so the test shows it; its "确定" then narrows the market.
TEST_F(TransferMarketTest, TheKeptFilterWaitsUnshownAndItsChoiceNarrowsTheMarket) {
    showWith(page(1, 3));
    const auto filter = screen->ScreenView;
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(screen->ScreenViewNV, nullptr);
    EXPECT_EQ(screen->ScreenViewNV->viewControllers(),
              std::vector<std::shared_ptr<kit::ViewController>>{filter});
    EXPECT_FALSE(filter->isViewLoaded());
    EXPECT_EQ(transport->count(), 1u);

    // Covers the market and uncovers it again, to check that a second appearance neither replaces
    // the filter nor loads its view.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    navigation->popViewController(false);
    drain();
    respondLast(page(1, 3));
    EXPECT_EQ(screen->ScreenView, filter);
    EXPECT_FALSE(filter->isViewLoaded());

    navigation->presentViewController(screen->ScreenViewNV, false);
    drain();
    // The filter's own request goes out only now that it is presented; until then the market's
    // requests were the only ones.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "162"}, {"body", ""}}));
    respondLast(R"({"error": "-1", "msg": "", "products": [{"name": "车贷", "id": 14}]})");

    const auto table = filter->tableView;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(driver.tapExpandableRow(table, {0, 0}));
    // Turns the option under an expandable row into the table's own index path, which exists only
    // once the tap above has opened the row.
    const auto option = table->tableIndexPath({0, 0}, 2);
    ASSERT_TRUE(option);
    // Brings the option into view first, since a table keeps cells just for the rows around the
    // visible part.
    table->scrollToRowAtIndexPath(*option, kit::TableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(*option);
    ASSERT_NE(cell, nullptr);
    std::shared_ptr<kit::CheckBox> box;
    // Looks only at the direct subviews of the content view. With no check box among them `box`
    // stays null.
    for (const auto& view : cell->contentView()->subviews()) {
        if (auto found = std::dynamic_pointer_cast<kit::CheckBox>(view)) box = found;
    }
    ASSERT_TRUE(driver.tick(box));
    const auto buttons = table->tableIndexPath({4, 0});
    ASSERT_TRUE(buttons);
    table->scrollToRowAtIndexPath(*buttons, kit::TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(driver.tapButton("确定")) << driver.lastRefusal();
    drain();
    // The option ticked in the first section becomes apr 2. The untouched choices go out with the
    // same values as in the plain request, and dataArr below holds the same three entries that a
    // posted filter carries.
    EXPECT_EQ(lastSent(), with(kPlain, {{"apr", "2"}}));
    respondLast(page(40, 2));
    EXPECT_EQ(shownIds(), ids(40, 2));
    EXPECT_EQ(screen->dataArr, (std::vector<std::string>{"2", "0", ""}));
}

// Nothing here lays the market out on its own, so the hook is called as the
// platform would after a layout.
TEST_F(TransferMarketTest, LaidOutUnderAHiddenStatusBarTheViewMovesDownOnce) {
    // The first page is left unanswered, as only the view's bounds matter here; the fixture drops
    // the request at the end.
    screen = show();
    auto& application = kit::Application::shared();
    // Set to Default beforehand, so that a later LightContent can only come from the layout hook.
    application.setStatusBarStyle(kit::StatusBarStyle::Default);
    const kit::Rect before = screen->view()->bounds();

    screen->viewDidLayoutSubviews();
    EXPECT_EQ(screen->view()->bounds(), before);
    EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::Default);

    application.setStatusBarHidden(true);
    // Two passes show that the offset is set and not added: a second layout must leave the origin
    // at 20, not at 40.
    for (int layout = 0; layout < 2; ++layout) {
        screen->viewDidLayoutSubviews();
        EXPECT_EQ(screen->view()->bounds().origin, (kit::Point{before.origin.x, 20})) << layout;
        EXPECT_EQ(screen->view()->bounds().size, before.size);
        EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::LightContent);
    }
}

}  // namespace
}  // namespace transfer_view_controller_test
}  // namespace mw

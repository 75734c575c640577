#include "home/investment_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "calculator/interestcalculator_view_controller.h"
#include "common/cache_util.h"
#include "home/bid_info_cell.h"
#include "home/screen_view_one_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/testing/step_watch.h"
#include "kit/testing/thread_clock.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "signin/login_view_controller.h"
#include "src/common/wide_stored_pages.h"
#include "src/test_roles.h"

namespace mw {
namespace investment_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// One list item as operation 10 sends it.
std::string item(const std::string& id, const std::string& extra = "") {
    return kit::format(R"({"id": "%@", "title": "标%@", "amount": "10000", "apr": "12", "period": "6",
        "period_unit": "0", "loan_schedule": "50", "has_invested_amount": "5000", "repay_name": "按月付息"%@})",
                       id, id, extra.empty() ? "" : ", " + extra);
}

// A successful reply whose list holds the bids `prefix`1 … `prefix`count.
std::string page(const std::string& prefix, int count) {
    std::string items;
    for (int i = 1; i <= count; ++i) items += (i > 1 ? "," : "") + item(prefix + std::to_string(i));
    return R"({"error": "-1", "msg": "", "list": [)" + items + "]}";
}

// What the plain page 1 in the default order asks, without the signature;
// it names the list's cache.
Params plainPageOne() {
    return {
        {"OPT", "10"},         {"body", ""},          {"apr", "0"},       {"amount", "0"},
        {"loanSchedule", "0"}, {"startDate", ""},     {"endDate", ""},    {"loanType", "-1"},
        {"minLevelStr", "-1"}, {"maxLevelStr", "-1"}, {"orderType", "0"}, {"keywords", ""},
        {"currPage", "1"},
    };
}

class InvestmentListTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    InvestmentListTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        InvestmentViewController::resetSortDirections();
    }
    ~InvestmentListTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        InvestmentViewController::resetSortDirections();
    }

    // The list as the Investment tab shows it: the root of a navigation
    // container in the key window. Its first display has sent two reloads.
    void show() {
        screen = kit::make<InvestmentViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }

    // Shows the list with `body` answering both first reloads.
    void showWith(const std::string& body) {
        const std::size_t first = transport->count();
        show();
        ASSERT_EQ(transport->count(), first + 2);
        respond(first, body);
        respond(first + 1, body);
    }

    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
        advance(0.5);  // the table takes the new rows
    }
    void respondLast(const std::string& body) { respond(transport->count() - 1, body); }

    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        kit::Application::shared().setDelegate(delegate);
    }

    // What request `index` asked, without the signature.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    Params lastSent() const { return sent(transport->count() - 1); }

    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        const int sections = screen->tableView->numberOfSections();
        for (int s = 0; s < sections; ++s) ids.push_back(screen->dataArrays.at(s)->borrowId);
        return ids;
    }
    std::size_t rows() const { return static_cast<std::size_t>(screen->tableView->numberOfSections()); }

    std::shared_ptr<BidInfoCell> card(int section) {
        screen->tableView->layoutIfNeeded();
        if (!screen->tableView->cellForRowAtIndexPath({section, 0})) {
            screen->tableView->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Top, false);
        }
        return std::dynamic_pointer_cast<BidInfoCell>(screen->tableView->cellForRowAtIndexPath({section, 0}));
    }

    // The reply cached for the plain page 1 in the default order.
    std::optional<kit::Json> cachedPageOne() const {
        Params plain = sent(0);
        return CacheUtil::readListCache(kit::Parameters(plain.begin(), plain.end()));
    }
    // Stores `reply` as that cache.
    static void storePageOne(const kit::Json& reply) {
        const Params plain = plainPageOne();
        ASSERT_TRUE(CacheUtil::writeListCache(kit::Parameters(plain.begin(), plain.end()), reply));
    }

    void type(const std::string& text) { ASSERT_TRUE(driver.type(screen->searchBar, text)); }
    void search(const std::string& text) {
        type(text);
        ASSERT_TRUE(driver.search(screen->searchBar));
    }
    void postFilter(const std::vector<std::string>& filter) {
        kit::NotificationCenter::defaultCenter().post("screen1", filter);
        drain();
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    kit::BannerKind bannerKind() const { return driver.banner().kind; }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<InvestmentViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
};

TEST_F(InvestmentListTest, FirstDisplaySendsThePlainPageOneTwice) {
    show();
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(sent(0), plainPageOne());
    EXPECT_EQ(sent(1), plainPageOne());
    EXPECT_EQ(transport->request(0).path, "/app/services");
    // The header shows the first load under way until a reply ends it.
    auto header = kit::RefreshHeader::of(*screen->tableView);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isRefreshing());

    respond(0, page("a", 3));
    EXPECT_FALSE(header->isRefreshing());
    respond(1, page("b", 2));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(bannerText(), "");  // a plain reload reports nothing
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->searchBar);
    EXPECT_EQ(screen->searchBar->placeholder(), "查找");
}

TEST_F(InvestmentListTest, PagingAppendsAndAnEmptyPageChangesNothing) {
    showWith(page("a", 20));
    ASSERT_EQ(rows(), 20u);
    auto footer = kit::LoadMoreFooter::of(*screen->tableView);
    ASSERT_NE(footer, nullptr);

    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    EXPECT_EQ(lastSent().at("keywords"), "");
    respondLast(page("b", 5));
    EXPECT_EQ(rows(), 25u);
    EXPECT_EQ(shownIds()[20], "b1");
    EXPECT_EQ(bannerText(), "");

    // An empty page: nothing changes, nothing shows, the next pull asks for
    // the page after it.
    advance(1);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    respondLast(R"({"error": "-1", "list": []})");
    EXPECT_EQ(rows(), 25u);
    EXPECT_EQ(bannerText(), "");

    // Unanswered, the pull-up indicator still ends a second after its request;
    // while the page is out a pull asks for nothing more.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "4");
    EXPECT_TRUE(footer->isRefreshing());
    advance(1);
    EXPECT_EQ(footer->state(), kit::RefreshState::Idle);
    const std::size_t sent = transport->count();
    EXPECT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(transport->count(), sent);
    respond(sent - 1, page("c", 2));
    EXPECT_EQ(rows(), 27u);
    advance(1);
    EXPECT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "5");
}

TEST_F(InvestmentListTest, PullDownAndEveryAppearanceReloadPageOne) {
    showWith(page("a", 20));
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    respondLast(page("b", 5));
    ASSERT_EQ(rows(), 25u);

    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(page("c", 2));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());

    // After a tender.
    const std::size_t before = transport->count();
    kit::NotificationCenter::defaultCenter().post("investRefresh");
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(page("d", 1));

    // Back from a bid's detail; a search ends there.
    search("abc");
    respondLast(page("s", 2));
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 0));
    ASSERT_NE(std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController()),
              nullptr);
    const std::size_t beforePop = transport->count();
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(transport->count(), beforePop + 1);
    EXPECT_EQ(lastSent().at("currPage"), "1");
    EXPECT_EQ(lastSent().at("keywords"), "");
    EXPECT_EQ(screen->searchBar->text(), "");
    respondLast(page("e", 3));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"e1", "e2", "e3"}));
}

TEST_F(InvestmentListTest, SearchSendsTheKeywordsAndThePullUpWhatTheFieldHoldsThen) {
    showWith(page("a", 20));
    const std::size_t before = transport->count();
    // The Search key on an empty field sends nothing.
    ASSERT_TRUE(screen->searchBar->becomeFirstResponder());
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(transport->count(), before);

    search("abc");
    EXPECT_FALSE(screen->searchBar->isEditing());
    EXPECT_EQ(lastSent().at("keywords"), "abc");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    EXPECT_EQ(lastSent().at("apr"), "0");
    respondLast(page("s", 20));
    EXPECT_EQ(bannerText(), "搜索成功");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
    EXPECT_EQ(rows(), 20u);

    ASSERT_TRUE(driver.deleteBackward(screen->searchBar->searchField()));
    type("d");
    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("keywords"), "abd");
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(page("t", 3));
    EXPECT_EQ(rows(), 23u);
    EXPECT_EQ(bannerText(), "");  // a later page reports nothing
}

// The person scrolls to the end of page two, then searches: the five results
// replace forty rows under an offset far below them, and they show.
TEST_F(InvestmentListTest, ASearchFromTheEndOfPageTwoShowsItsRowsInSight) {
    showWith(page("a", 20));
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    respondLast(page("b", 20));
    ASSERT_EQ(rows(), 40u);
    advance(1);
    auto& table = *screen->tableView;
    table.setContentOffset(table.maximumContentOffset());
    ASSERT_GT(table.contentOffset().y, 1000);

    search("abc");
    respondLast(page("s", 5));
    ASSERT_EQ(rows(), 5u);
    EXPECT_EQ(bannerText(), "搜索成功");
    // Brought back to the end of what is there, as the phone does.
    table.layoutIfNeeded();
    EXPECT_EQ(table.contentOffset().y, table.maximumContentOffset().y);
    EXPECT_FALSE(table.indexPathsForVisibleRows().empty())
        << "offset " << table.contentOffset().y << " over " << table.contentSize().height << " pt of rows";
}

TEST_F(InvestmentListTest, FirstPagesReportByTheirKind) {
    struct Case {
        const char* name;
        const char* body;
        const char* banner;
        kit::BannerKind kind;
        std::size_t rows;
    };
    const std::string found = page("x", 2);
    const Case cases[] = {
        {"search", found.c_str(), "搜索成功", kit::BannerKind::Success, 2},
        {"search", R"({"error": "-1", "list": []})", "无搜索结果", kit::BannerKind::Error, 0},
        {"filter", found.c_str(), "筛选成功", kit::BannerKind::Success, 2},
        {"filter", R"({"error": "-1", "list": []})", "无筛选结果", kit::BannerKind::Error, 0},
        {"reload", found.c_str(), "", kit::BannerKind::Text, 2},
        {"reload", R"({"error": "-1", "list": []})", "", kit::BannerKind::Text, 0},  // emptied silently
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.body);
        showWith(page("a", 5));
        advance(5);  // no banner left over
        const std::string kind = c.name;
        if (kind == "search") search("abc");
        if (kind == "filter") postFilter({"1", "2", "3", "7", ""});
        if (kind == "reload") {
            ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        }
        respondLast(c.body);
        EXPECT_EQ(bannerText(), c.banner);
        if (*c.banner != '\0') {
            EXPECT_EQ(bannerKind(), c.kind);
        }
        EXPECT_EQ(rows(), c.rows);
        transport->abandonPending();
    }
}

TEST_F(InvestmentListTest, AFilterIsSentAndSurvivesReloadsAndPaging) {
    showWith(page("a", 20));
    search("abc");
    postFilter({"2", "0", "3", "", ""});
    EXPECT_EQ(screen->searchBar->text(), "");
    const Params screened{
        {"OPT", "10"},      {"body", ""},     {"apr", "2"},      {"amount", "0"},       {"loanSchedule", "3"},
        {"startDate", ""},  {"endDate", ""},  {"loanType", ""},  {"minLevelStr", "-1"}, {"maxLevelStr", "-1"},
        {"orderType", "0"}, {"keywords", ""}, {"currPage", "1"},
    };
    EXPECT_EQ(lastSent(), screened);
    respondLast(page("f", 20));
    EXPECT_EQ(bannerText(), "筛选成功");

    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    Params next = screened;
    next["currPage"] = "2";
    EXPECT_EQ(lastSent(), next);
    respondLast(page("g", 4));
    EXPECT_EQ(rows(), 24u);
    EXPECT_EQ(bannerText(), "");

    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(lastSent(), screened);
    respondLast(page("h", 1));
    EXPECT_EQ(bannerText(), "筛选成功");  // a reload under a filter is a filtered page 1

    // A filter the panel clears with another one; an object of another kind is no filter.
    postFilter({"4", "5", "1", "12", "2015"});
    EXPECT_EQ(lastSent().at("loanType"), "12");
    const std::size_t before = transport->count();
    kit::NotificationCenter::defaultCenter().post("screen1", std::string("2,0,3"));
    EXPECT_EQ(transport->count(), before);
}

TEST_F(InvestmentListTest, OnlyPlainPageOneIsCachedAndShownOnlyForAFailedPlainReload) {
    const std::string pageOne = page("a", 3);
    showWith(pageOne);
    ASSERT_TRUE(cachedPageOne());
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(pageOne));

    // A later page and a search leave the cache alone, and show none when they fail.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    respondLast(page("b", 2));
    search("abc");
    respondLast(page("s", 4));
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(pageOne));
    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    transport->failLast(kit::Error::timedOut());
    drain();
    search("abc");
    transport->failLast(kit::Error::timedOut());
    drain();
    advance(1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));

    // A failed plain reload shows page 1 from the cache, in place of the list, without a word.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    transport->failLast(kit::Error::net(kit::Error::CannotConnectToHost, "refused"));
    drain();
    advance(0.5);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(pageOne));

    // Offline: the banner, then the cache; an offline search shows no cache.
    search("abc");
    respondLast(page("s", 1));
    kit::Reachability::setNetworkAvailable(false);
    advance(5);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    advance(0.5);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
    kit::Reachability::setNetworkAvailable(true);
    search("abc");
    respondLast(page("s", 1));
    kit::Reachability::setNetworkAvailable(false);
    advance(5);
    search("abc");
    EXPECT_EQ(bannerText(), "无可用网络");
    advance(0.5);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1"}));

    // A filter neither writes the cache nor, when its reload fails, shows it.
    kit::Reachability::setNetworkAvailable(true);
    postFilter({"1", "0", "0", "", ""});
    respondLast(page("f", 5));
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(pageOne));
    advance(5);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(lastSent().at("apr"), "1");
    transport->failLast(kit::Error::timedOut());
    drain();
    advance(1);
    EXPECT_EQ(rows(), 5u);
    EXPECT_EQ(shownIds().front(), "f1");
}

TEST_F(InvestmentListTest, WithoutACacheAFailedReloadLeavesTheList) {
    show();
    transport->fail(0, kit::Error::timedOut());
    transport->respond(1, 200, "text/plain", R"({"error": "3", "msg": "系统维护中"})");
    drain();
    EXPECT_EQ(bannerText(), "系统维护中");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    advance(1);
    EXPECT_EQ(rows(), 0u);
    EXPECT_FALSE(cachedPageOne());  // a refused reply is not cached
}

TEST_F(InvestmentListTest, AStoredPageTooWideToReadLeavesTheListEmptyAtOnce) {
    storePageOne(testing::withTooWideMember(kit::parseJson(page("a", 3))));
    show();
    const auto work = kit::testing::workOf("the list's failures", [&] {
        transport->fail(0, kit::Error::timedOut());
        transport->fail(1, kit::Error::timedOut());
        drain();
        advance(1);
    });
    // The stored page is read and refused aside: the main loop parses none of it.
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::JsonBytesParsed), 0u)
        << kit::MainLoopTurn::describe(work);
    EXPECT_EQ(rows(), 0u);
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
    // No page came: the next pull-up asks for page 1 again.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
}

TEST_F(InvestmentListTest, AStoredPageReadAfterTheServersPageNeverReplacesIt) {
    showWith(page("a", 2));
    storePageOne(testing::withWideMembers(kit::parseJson(page("c", 3))));
    // Offline, a pull-down shows the stored page in place of the reload it
    // cannot send; the network back, a second pull's page arrives while the
    // stored one is read.
    kit::Reachability::setNetworkAvailable(false);
    advance(5);
    const auto work = kit::testing::workOf("two pulls", [&] {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        kit::Reachability::setNetworkAvailable(true);
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(page("f", 4));
    });
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::JsonBytesParsed), 0u)
        << kit::MainLoopTurn::describe(work);
    advance(1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"f1", "f2", "f3", "f4"}));
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(page("f", 4)));
    // The server's page is the list's page 1: the next pull-up asks for page 2.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

TEST_F(InvestmentListTest, ACancelledRequestShowsNothing) {
    showWith(page("a", 3));
    search("abc");
    respondLast(page("s", 2));
    advance(5);
    ASSERT_TRUE(cachedPageOne());
    // A pull-down under way when a row opens the detail: leaving cancels it.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    const std::size_t reload = transport->count() - 1;
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    drain();
    EXPECT_TRUE(transport->wasCancelled(reload));
    advance(1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2"}));  // not the cached page
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

// The server holds a reload's reply: a second pull gives that reload up
// (showing nothing, as any cancelled request) and asks again, and its reply,
// should it come after all, changes nothing. A pull-up page out is given up
// the same way.
TEST_F(InvestmentListTest, APullWhileAReloadIsOutGivesItUpAndAsksAgain) {
    showWith(page("a", 20));
    auto header = kit::RefreshHeader::of(*screen->tableView);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView)) << driver.lastRefusal();
    const std::size_t stalled = transport->count() - 1;
    advance(30);
    ASSERT_TRUE(transport->isPending(stalled));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->currentTitle(), "正在刷新...");

    ASSERT_TRUE(driver.pullToRefresh(screen->tableView)) << driver.lastRefusal();
    ASSERT_EQ(transport->count(), stalled + 2);
    const std::size_t again = stalled + 1;
    EXPECT_EQ(sent(again), sent(stalled));
    drain();
    EXPECT_TRUE(transport->wasCancelled(stalled));
    EXPECT_TRUE(transport->isPending(again));
    EXPECT_TRUE(header->isRefreshing()) << "the reload asked again is under way";
    advance(1);
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(shownIds().front(), "a1");
    EXPECT_EQ(bannerText(), "");

    const std::string second = page("b", 2);
    respond(again, second);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_FALSE(header->isRefreshing());
    transport->respond(stalled, 200, "text/plain", page("c", 4));
    drain();
    advance(1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(second));
    EXPECT_EQ(bannerText(), "");

    // A page out when the list is pulled down belongs to the list given up.
    showWith(page("d", 20));
    ASSERT_TRUE(driver.loadMore(screen->tableView)) << driver.lastRefusal();
    const std::size_t next = transport->count() - 1;
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView)) << driver.lastRefusal();
    drain();
    EXPECT_TRUE(transport->wasCancelled(next));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(page("e", 20));
    transport->respond(next, 200, "text/plain", page("f", 5));
    drain();
    advance(1);
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(shownIds().front(), "e1");
    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView)) << driver.lastRefusal();
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

TEST_F(InvestmentListTest, APageOfAListShownBeforeIsDropped) {
    const std::string first = page("a", 20);
    showWith(first);

    // A next page is on its way when a tender asks for page 1 again; the
    // page arrives first and adds nothing, nor is it cached.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    const std::size_t next = transport->count() - 1;
    kit::NotificationCenter::defaultCenter().post("investRefresh");
    const std::size_t reload = transport->count() - 1;
    respond(next, page("b", 5));
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(shownIds().front(), "a1");
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(first));
    const std::string fresh = page("c", 20);
    respond(reload, fresh);
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(shownIds().front(), "c1");
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(fresh));
    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(page("c2-", 1));
    EXPECT_EQ(rows(), 21u);

    // A search sent after a reload: the reload's page shows nothing and is not cached.
    advance(5);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    const std::size_t plain = transport->count() - 1;
    search("abc");
    const std::size_t found = transport->count() - 1;
    respond(plain, page("d", 2));
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(rows(), 21u);
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(fresh));
    respond(found, page("s", 3));
    EXPECT_EQ(bannerText(), "搜索成功");
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(*cachedPageOne(), kit::parseJson(fresh));

    // A search that fails after a reload was sent shows nothing; the reload's failure shows the cache.
    advance(5);
    search("abd");
    const std::size_t failedSearch = transport->count() - 1;
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    const std::size_t failedReload = transport->count() - 1;
    transport->fail(failedSearch, kit::Error::timedOut());
    drain();
    advance(1);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2", "s3"}));
    transport->fail(failedReload, kit::Error::timedOut());
    drain();
    advance(1);
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(shownIds().front(), "c1");
    // The cached page 1 is the list's page 1: the next pull-up asks for page 2.
    advance(5);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    EXPECT_EQ(lastSent().at("keywords"), "");
}

// The table takes a reply's bids half a second after it came; until then the
// cards show the bids before, and a tap on a card or its button acts on the
// bid the card shows.
TEST_F(InvestmentListTest, UntilTheRedrawACardActsOnTheBidItShows) {
    logIn();
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "invest button" : "row");
        showWith(page("a", 3));
        search("abc");
        transport->respond(transport->count() - 1, 200, "text/plain", page("s", 3));
        drain();
        auto shown = card(0);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->bidNameL->text(), "标a1");
        if (button) {
            ASSERT_TRUE(driver.tap(shown->investBtn));
            auto tender =
                std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
            ASSERT_NE(tender, nullptr);
            EXPECT_EQ(tender->borrowId, "a1");
        } else {
            ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 0));
            auto detail =
                std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->borrowID, "a1");
            EXPECT_EQ(detail->titleString, "标a1");
        }
        transport->abandonPending();
    }
    // After the redraw the same card shows and opens the new bid.
    showWith(page("a", 3));
    search("abc");
    respondLast(page("s", 3));
    auto shown = card(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->bidNameL->text(), "标s1");
    ASSERT_TRUE(driver.tap(shown->investBtn));
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    EXPECT_EQ(tender->borrowId, "s1");
}

TEST_F(InvestmentListTest, ARowOpensItsDetailAlsoRightAfterASearch) {
    showWith(page("a", 3));
    search("abc");
    respondLast(R"({"error": "-1", "list": [)" + item("s1", R"("loan_schedule": "100", "apr": "13.5")") +
                "," + item("s2") + "]}");
    // The first tap after the search opens the row.
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 0));
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "s1");
    EXPECT_EQ(detail->titleString, "标s1");
    EXPECT_EQ(detail->progressnum, 100);  // a full bid opens all the same
    EXPECT_EQ(detail->rate, 13.5);
    EXPECT_EQ(detail->timeString, "6");
    EXPECT_EQ(detail->stateNum, 0);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    EXPECT_EQ(detail->borrowModel, screen->dataArrays.at(0));
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());

    navigation->popViewController(false);
    drain();
    respondLast(page("s", 2));

    // While the field is being edited, a tap on a row ends the editing and opens the row.
    type("x");
    ASSERT_TRUE(screen->searchBar->isEditing());
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    EXPECT_FALSE(screen->searchBar->isEditing());
    detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "s2");
    EXPECT_TRUE(screen->tableView->gestureRecognizers().empty());
}

TEST_F(InvestmentListTest, TheInvestButtonNeedsAUserAndAFullBidTakesNoTaps) {
    showWith(R"({"error": "-1", "list": [)" + item("o1") + "," + item("f1", R"("loan_schedule": "100")") +
             "]}");
    auto open = card(0);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->investBtn->currentTitle(), "立即投资");

    ASSERT_TRUE(driver.tap(open->investBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "请先登录！");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    logIn();
    ASSERT_TRUE(driver.tap(open->investBtn));
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    EXPECT_EQ(tender->borrowId, "o1");
    EXPECT_TRUE(tender->hidesBottomBarWhenPushed);
    navigation->popViewController(false);
    drain();
    respondLast(R"({"error": "-1", "list": [)" + item("o1") + "," + item("f1", R"("loan_schedule": "100")") +
                "]}");

    // A full bid's button takes no touches: the tap falls through to its row.
    auto full = card(1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->investBtn->currentTitle(), "已结束");
    ASSERT_TRUE(driver.tap(full->investBtn));
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "f1");
}

TEST_F(InvestmentListTest, CardsShowExactAmounts) {
    // 16,777,217 is the first whole number a single-precision float cannot hold.
    showWith(R"({"error": "-1", "list": [)" +
             item("m1", R"("amount": "16777217.75", "has_invested_amount": "0.5", "apr": "12.5")") + "]}");
    auto cell = card(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->allMoneyL->text(), "￥16,777,217");
    EXPECT_EQ(cell->surplusMoneyL->attributedText()->string(), "￥16,777,217");
    EXPECT_EQ(cell->yearInterestL->attributedText()->string(), "12.5%");
    EXPECT_EQ(screen->dataArrays.at(0)->surplusMoney, 16777217.25);
    EXPECT_EQ(cell->reuseIdentifier(), "cellStr");
    EXPECT_EQ(cell->investBtn->tag, 0);
    EXPECT_EQ(cell->layer.cornerRadius, 10);
}

TEST_F(InvestmentListTest, BadRepliesShowTheEmptyOrDefaultCase) {
    struct Case {
        const char* body;
        std::size_t rows;
        const char* banner;
        const char* term;  // of the first card, when there is one
        const char* money;
    };
    const Case cases[] = {
        {R"({"error": "-1"})", 0, "", "", ""},  // no list
        {R"({"error": "-1", "list": null})", 0, "", "", ""},
        {R"({"error": "-1", "list": "none"})", 0, "", "", ""},
        {R"({"error": "-1", "list": {"id": "1"}})", 0, "", "", ""},
        {R"({"error": -1, "list": [{"id": "n1", "amount": "lots", "apr": "high", "loan_schedule": "n/a",
            "has_invested_amount": [], "period": "3"}]})",
         1, "", "3天", "￥0"},  // text where numbers belong, no unit
        {R"({"error": "-1", "list": [{"id": 7, "amount": 900, "period": 2, "period_unit": -1}]})", 1, "",
         "2年", "￥900"},
        {R"({"error": "-1", "list": [5]})", 1, "", "天", "￥0"},  // an item that is no object: a blank card
        {R"({"error": "-1", "list": [{}], "totalNum": "many"})", 1, "", "天", "￥0"},
        {R"({"error": "2", "msg": "系统繁忙"})", 2, "系统繁忙", "", ""},  // refused: the list stays
        {R"({"msg": "no error member"})", 2, "no error member", "", ""},
        {R"({"error": null})", 2, "", "", ""},
        {R"([1, 2])", 2, "", "", ""},  // not an object: a failed reload, page 1 from the cache
        {R"(not json)", 2, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        showWith(page("a", 2));
        advance(5);
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(c.body);
        EXPECT_EQ(rows(), c.rows);
        if (*c.banner != '\0') {
            EXPECT_EQ(bannerText(), c.banner);
        }
        if (c.rows > 0 && *c.term != '\0') {
            auto cell = card(0);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->deadlineL->attributedText()->string(), c.term);
            EXPECT_EQ(cell->allMoneyL->text(), c.money);
            EXPECT_EQ(cell->investBtn->currentTitle(), "立即投资");
        }
    }
}

TEST_F(InvestmentListTest, SortItemsAskTheirCodesInTurn) {
    showWith(page("a", 3));
    kit::testing::Driver bar(screen->sortContentView);
    ASSERT_EQ(screen->sortArrays.size(), 5u);
    // The bar is built but not on screen.
    EXPECT_EQ(screen->sortContentView->superview(), nullptr);
    EXPECT_EQ(screen->sortArrays[1]->nameLabel->text(), "金额");
    // Laid out left to right across the screen, the default item selected without an arrow.
    for (int i = 1; i < 5; ++i) {
        EXPECT_GT(screen->sortArrays[i]->frame().x(), screen->sortArrays[i - 1]->frame().maxX()) << i;
        EXPECT_EQ(screen->sortArrays[i]->sortState, SortItem::kArrowHidden) << i;
    }
    EXPECT_LE(screen->sortArrays[4]->frame().maxX(), 375);
    EXPECT_EQ(screen->sortArrays[0]->sortState, SortItem::kNoArrow);
    EXPECT_EQ(screen->sortGrop->frame(), kit::Rect(0, 36, 375, 4));

    struct Tap {
        int item;
        const char* order;
    };
    // Each item flips between its two codes, whatever was tapped in between.
    const Tap taps[] = {{1, "1"}, {1, "2"}, {2, "3"}, {1, "1"}, {4, "7"}, {4, "8"}, {3, "5"}, {0, "0"}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.order);
        ASSERT_TRUE(bar.tap(screen->sortArrays[t.item]));
        EXPECT_EQ(lastSent().at("orderType"), t.order);
        EXPECT_EQ(lastSent().at("currPage"), "1");
        EXPECT_EQ(screen->orderStr, t.order);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(screen->sortArrays[i]->nameLabel->textColor,
                      i == t.item ? kit::Color::rgb(0xe3, 0x4f, 0x4f) : kit::Color::blackColor());
        }
        respondLast(page("o", 1));
    }

    // The order stays for reloads and later pages, and with a filter in force.
    ASSERT_TRUE(bar.tap(screen->sortArrays[2]));
    EXPECT_EQ(lastSent().at("orderType"), "4");
    respondLast(page("o", 1));
    postFilter({"1", "1", "1", "", ""});
    EXPECT_EQ(lastSent().at("orderType"), "4");
    ASSERT_TRUE(bar.tap(screen->sortArrays[3]));
    EXPECT_EQ(lastSent().at("orderType"), "6");
    EXPECT_EQ(lastSent().at("apr"), "1");
}

TEST_F(InvestmentListTest, TheAccountButtonFollowsTheLoginAndOpensTheMenuOrTheLogin) {
    show();
    auto item = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->customView, screen->leftButton);
    EXPECT_EQ(screen->leftButton->currentImage()->name(), "ic_account_normal");
    kit::NotificationCenter::defaultCenter().post("loginSuccess");
    EXPECT_EQ(screen->leftButton->currentImage()->name(), "ic_account_hight");
    kit::NotificationCenter::defaultCenter().post("exitSuccess");
    EXPECT_EQ(screen->leftButton->currentImage()->name(), "ic_account_normal");

    ASSERT_TRUE(driver.tap(screen->leftButton));
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(screen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(presented->topViewController()), nullptr);
}

TEST_F(InvestmentListTest, ASideSwipeOpensTheMenuForALoggedInUser) {
    logIn();
    screen = kit::make<InvestmentViewController>();
    auto container = kit::make<kit::SideMenuController>(kit::make<BaseNavigationVC>(screen),
                                                        kit::make<kit::ViewController>());
    window = kit::make<kit::Window>();
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    drain();
    EXPECT_EQ(screen->leftButton->currentImage()->name(), "ic_account_hight");

    screen->panGesture->pan({40, 10}, 1, {300, 20});  // not straight across
    EXPECT_FALSE(container->isMenuVisible());
    screen->panGesture->pan({80, 0}, 1, {300, 0});
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(InvestmentListTest, TheCalculatorActionPresetsTheRowsBid) {
    showWith(R"({"error": "-1", "list": [)" +
             item("c1", R"("amount": "5000.6", "apr": "12.6", "period": "9")") + "]}");
    auto sender = kit::make<kit::Button>();
    sender->tag = 0;
    // No control of the list sends repaymentcalculatorBtnClick, so directly.
    screen->repaymentcalculatorBtnClick(*sender);
    auto calculator =
        std::dynamic_pointer_cast<InterestcalculatorViewController>(navigation->topViewController());
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->status, 1);
    EXPECT_EQ(calculator->bidAmout, "5001");
    EXPECT_EQ(calculator->apr, "13");
    EXPECT_EQ(calculator->deadLine, "9");
    EXPECT_TRUE(calculator->hidesBottomBarWhenPushed);
}

// ---- The filter panel (no control of the list sends ScreenClick, so directly)

// A finger ticks option `number` of group `section` of the panel: the group
// opened first, the option scrolled into view.
void tickOption(kit::testing::Driver& driver, ScreenViewOneController& panel, int section, int number) {
    const kit::IndexPath group{section, 0};
    if (!panel.tableView->isExpanded(group)) {
        ASSERT_TRUE(driver.tapExpandableRow(panel.tableView, group));
    }
    const auto row = panel.tableView->tableIndexPath(group, number);
    ASSERT_TRUE(row);
    panel.tableView->scrollToRowAtIndexPath(*row, kit::TableViewScrollPosition::Middle, false);
    panel.tableView->layoutIfNeeded();
    auto cell = panel.tableView->cellForRowAtIndexPath(*row);
    ASSERT_NE(cell, nullptr);
    for (const auto& view : cell->contentView()->subviews()) {
        if (auto box = std::dynamic_pointer_cast<kit::CheckBox>(view)) {
            ASSERT_TRUE(driver.tick(box)) << driver.lastRefusal();
            return;
        }
    }
    FAIL() << "no check box in option " << section << "/" << number;
}

std::shared_ptr<ScreenViewOneController> panelIn(const kit::SideMenuController& container) {
    // A plain navigation container, not the app's own kind.
    const auto& menu = container.menuViewController();
    if (std::dynamic_pointer_cast<BaseNavigationVC>(menu)) return nullptr;
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(menu);
    if (!navigation) return nullptr;
    return std::dynamic_pointer_cast<ScreenViewOneController>(navigation->topViewController());
}

TEST_F(InvestmentListTest, TheFilterPanelBecomesTheRightMenuAndItsChoiceFiltersTheList) {
    screen = kit::make<InvestmentViewController>();
    navigation = kit::make<BaseNavigationVC>(screen);
    auto placeholder = kit::make<kit::ViewController>();
    auto container = kit::make<kit::SideMenuController>(navigation, placeholder);
    container->direction = kit::SideMenuDirection::Right;
    container->menuViewSize = mainScreenSize();
    window = kit::make<kit::Window>();
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    drain();
    ASSERT_EQ(transport->count(), 2u);
    respond(0, page("a", 3));
    respond(1, page("a", 3));

    screen->ScreenClick();
    advance(kit::SideMenuController::animationDuration);
    auto panel = panelIn(*container);
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(panel->leftMargin, 60);
    EXPECT_TRUE(panel->oldScreenArr.empty());
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(placeholder->parentViewController(), nullptr);
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(lastSent().at("OPT"), "162");
    respondLast(R"({"error": "-1", "msg": "", "products": [{"name": "信用贷", "id": 17}]})");

    tickOption(driver, *panel, 0, 2);  // "10%-15%"
    tickOption(driver, *panel, 3, 1);  // the first loan type
    ASSERT_TRUE(driver.tap(panel->SureBtn)) << driver.lastRefusal();
    drain();
    ASSERT_EQ(transport->count(), 4u);
    EXPECT_EQ(lastSent().at("OPT"), "10");
    EXPECT_EQ(lastSent().at("apr"), "2");
    EXPECT_EQ(lastSent().at("amount"), "0");
    EXPECT_EQ(lastSent().at("loanType"), "17");
    advance(kit::SideMenuController::animationDuration);
    EXPECT_FALSE(container->isMenuVisible());

    // A new panel each time, told the filter in force.
    screen->ScreenClick();
    advance(kit::SideMenuController::animationDuration);
    auto second = panelIn(*container);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, panel);
    EXPECT_EQ(second->oldScreenArr, (std::vector<std::string>{"2", "0", "0", "17", ""}));
    EXPECT_TRUE(container->isMenuVisible());
}

// The main container, as the app builds it, has its menu on the left: the
// list's filter action changes and shows nothing there.
TEST_F(InvestmentListTest, InTheMainContainerTheFilterActionDoesNothing) {
    TabViewController::resetShared();
    auto container = AppDelegate::mainContainer();
    window = kit::make<kit::Window>();
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    drain();
    auto tabs = TabViewController::shareTableView();
    ASSERT_TRUE(driver.tap(tabs->btnArray.at(1))) << driver.lastRefusal();
    drain();
    auto tab = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(1));
    ASSERT_NE(tab, nullptr);
    screen = std::dynamic_pointer_cast<InvestmentViewController>(tab->viewControllers().front());
    ASSERT_NE(screen, nullptr);
    const auto menu = container->menuViewController();
    ASSERT_NE(std::dynamic_pointer_cast<LeftMenuViewController>(menu), nullptr);
    const std::size_t before = transport->count();

    screen->ScreenClick();
    advance(1);
    EXPECT_EQ(container->menuViewController(), menu);
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), tabs);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    for (std::size_t i = before; i < transport->count(); ++i) EXPECT_NE(sent(i).at("OPT"), "162");
    TabViewController::resetShared();
}

// ---- Layout

TEST_F(InvestmentListTest, WithTheStatusBarHiddenThePageKeepsClearOfIt) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::Default);
        kit::Application::shared().setStatusBarHidden(hidden);
        show();
        EXPECT_EQ(screen->view()->bounds().origin, (kit::Point{0, 0}));
        // The style the screen showed with; the layout changes it only for a hidden bar.
        const kit::StatusBarStyle shown = kit::Application::shared().statusBarStyle();
        kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::Default);
        // The first touch lays the page out.
        type("a");
        EXPECT_EQ(screen->view()->bounds().origin, (kit::Point{0, hidden ? 20.0 : 0.0}));
        EXPECT_EQ(kit::Application::shared().statusBarStyle(),
                  hidden ? kit::StatusBarStyle::LightContent : kit::StatusBarStyle::Default);
        EXPECT_EQ(shown, kit::StatusBarStyle::LightContent);
        transport->abandonPending();
    }
}

TEST_F(InvestmentListTest, TheScreenIsFreedWithItsContainer) {
    std::weak_ptr<InvestmentViewController> weak;
    showWith(page("a", 3));
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    search("abc");
    weak = screen;
    screen.reset();
    navigation.reset();
    window.reset();
    kit::Application::shared().reset();
    transport->abandonPending();
    advance(5);
    EXPECT_TRUE(weak.expired());
    kit::NotificationCenter::defaultCenter().post("investRefresh");
    kit::NotificationCenter::defaultCenter().post("screen1", std::vector<std::string>{"1", "1", "1", "", ""});
}

}  // namespace
}  // namespace investment_view_controller_test
}  // namespace mw

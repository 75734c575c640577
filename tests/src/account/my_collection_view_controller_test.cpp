/*
 * Checks the favourites container with its two tabs, the list of collected transfers inside it,
 * and the row that draws a collected bid. Opening the container sends two loads, the bids' (66)
 * and then the transfers' (65), so right after open the last request belongs to the transfers, and
 * answer relies on that. Tests that swipe a transfer first bring its tab forward and let the fade
 * end. Times are measured from the test clock or from a fixed present handed to transferOf, so the
 * expected remainders are exact.
 */
#include "account/my_collection_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/collection.h"
#include "account/collection_borrow.h"
#include "account/collection_borrows_table_view_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/clock.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "transfer/creditor_transfer_table_view_cell.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace my_collection_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// Milliseconds since 1970 of `seconds` from the test clock's present.
Json timeIn(double seconds) {
    // Times travel as an object with a time member in milliseconds. A negative argument gives a
    // moment already past.
    return {{"time", static_cast<long long>((kit::Clock::current().now() + seconds) * 1000)}};
}

// A collected transfer: favourite record 800 + index, transfer 600 + index,
// ending `endsIn` seconds from now.
Json favourite(int index, double endsIn) {
    // Some amounts are numbers and some are text, so both ways of reading are covered. The two ids
    // are kept in different ranges, 801 and 601 for index 1, so that a mix-up of record and
    // transfer shows in a test.
    return {{"id", 800 + index},
            {"invest_transfer_id", 600 + index},
            {"transfer_title", "债权" + std::to_string(index)},
            {"transfer_reason", "资金周转"},
            {"apr", "12.5"},
            {"debt_amount", 20000000.15},
            {"transfer_price", "19000000.05"},
            {"max_offer_price", 0},
            {"is_quality_debt", true},
            {"end_time", timeIn(endsIn)},
            {"repayment_time", timeIn(30 * 86400)}};
}

// (A list, not a Json: braces around one object would make that object.)
Json reply(const std::vector<Json>& list) {
    // The transfers' list has the same envelope as the bids': "-1" for success, and the records
    // under list.
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

class MyCollectionTest : public testing::NetTestCase {
  protected:
    // The login comes before the window and the screen, since the screen's loads carry the user's
    // id.
    MyCollectionTest() {
        kit::Application::shared().reset();
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~MyCollectionTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Uses the delegate made with the fixture, so a test can log the user out later by clearing
    // app->userInfo.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }

    // Presented inside its own navigation container, as the shortcut screen
    // shows it.
    void open() {
        screen = kit::make<MyCollectionViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
        // Taken from the container after it has been presented, for the helpers that read the
        // table.
        transfers = screen->collectionObligationsView;
    }
    // Answers the newest request, whatever its operation. After open that is the transfers' load;
    // the bids' load at position 0 stays open until the destructor gives it up. Where two requests
    // are waiting, use answerAt with a noted position.
    void answer(const Json& body) { answerAt(transport->count() - 1, body); }
    void answerAt(std::size_t index, const Json& body) {
        transport->respond(index, 200, "text/plain", body.dump());
        drain();
    }
    void openWith(const std::vector<Json>& list) {
        open();
        answer(reply(list));
    }
    // Advances the clock by the length of the fade, because the container changes its current tab
    // when the fade ends, not at the tap.
    void showTransfers() {
        ASSERT_TRUE(driver.tap(screen->obligationsButton));
        advance(MyCollectionViewController::kSwapDuration);
    }
    // Reads the newest request and drops _t and _s. At least one request must have been sent, as
    // the index is count() - 1.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    int sections() const { return transfers->tableView->numberOfSections(); }
    // Lays the table out first, then the cell, before labels are read. Null means no cell for that
    // section or one of another class.
    std::shared_ptr<CreditorTransferTableViewCell> row(int section) {
        transfers->tableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CreditorTransferTableViewCell>(
            transfers->tableView->cellForRowAtIndexPath({section, 0}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
    // Swipes row 0 of the section, confirms and drains. Whether a request has gone out depends on
    // the user being logged in.
    void removeRow(int section) {
        ASSERT_TRUE(driver.swipeRow(transfers->tableView, 0, section));
        ASSERT_TRUE(driver.confirmDelete(transfers->tableView));
        drain();
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<MyCollectionViewController> screen;
    std::shared_ptr<MyCollectionObligationsViewController> transfers;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- Reading a collected transfer

TEST_F(MyCollectionTest, TheTimeLeftReadsInTheLargestWholeUnit) {
    // The field endsIn is in seconds from the present, units is the text that goes with time, and
    // sortTime is the full remainder in seconds.
    struct Case {
        const char* name;
        double endsIn;
        std::string time;
        std::string units;
        std::int64_t sortTime;
    };
    // The largest unit that fits is cut to a whole number: 2 days 3 hours is 183600 seconds and
    // shows as 2 days, though sortTime keeps 183600. Less than a minute shows as 0 minutes. A
    // moment past also shows 0 minutes, but its sortTime stays negative, which is how an ended
    // transfer differs from one in its last minute.
    const std::vector<Case> cases{
        {"2 days 3 hours", 2 * 86400 + 3 * 3600, "2", "天", 2 * 86400 + 3 * 3600},
        {"exactly a day", 86400, "1", "天", 86400},
        {"5 hours 10 minutes", 5 * 3600 + 600, "5", "时", 5 * 3600 + 600},
        {"25 minutes", 25 * 60, "25", "分", 1500},
        {"59 seconds", 59, "0", "分", 59},
        {"an hour past", -3600, "0", "分", -3600},
        {"two days past", -2 * 86400, "0", "分", -2 * 86400},
    };
    // The present's fraction of a second does not count.
    const double now = 1'700'000'000.75;
    for (const auto& c : cases) {
        // The end is built from the whole second. For the 59-second case the plain difference
        // would be 58.25; 59 comes out because the present is cut to 1700000000 first.
        const Json record = {
            {"end_time", {{"time", static_cast<long long>((1'700'000'000 + c.endsIn) * 1000)}}}};
        const CreditorTransfer transfer = MyCollectionObligationsViewController::transferOf(record, now);
        EXPECT_EQ(transfer.time, c.time) << c.name;
        EXPECT_EQ(transfer.units, c.units) << c.name;
        EXPECT_EQ(transfer.sortTime, c.sortTime) << c.name;
    }
}

TEST_F(MyCollectionTest, MissingOrBrokenTimesReadAsNothingLeft) {
    const double now = 1'700'000'000;
    // The times are absent, null, without a time member, with a null or text one, or not an object
    // at all. The bare number 1700086400000 is a day ahead in milliseconds, yet must read as 0,
    // since a time counts just inside its object.
    const std::vector<Json> records{
        Json::object(),
        {{"end_time", nullptr}, {"repayment_time", nullptr}},
        {{"end_time", Json::object()}, {"repayment_time", Json::object()}},
        {{"end_time", {{"time", nullptr}}}, {"repayment_time", {{"time", "soon"}}}},
        {{"end_time", "2030-01-01 00:00:00"}, {"repayment_time", 1700086400000LL}},
        {{"end_time", Json::array()}, {"repayment_time", Json::array({1})}},
    };
    for (const auto& record : records) {
        const CreditorTransfer transfer = MyCollectionObligationsViewController::transferOf(record, now);
        EXPECT_EQ(transfer.time, "0") << record.dump();
        EXPECT_EQ(transfer.units, "分") << record.dump();
        EXPECT_EQ(transfer.sortTime, 0) << record.dump();
        EXPECT_EQ(transfer.repaytime, 0) << record.dump();
    }
    // A repayment a day ahead.
    const Json dated = {{"repayment_time", {{"time", 1'700'086'400'500LL}}}};
    // Both moments lose their fraction before the subtraction: 1700086400.5 and 1700000000.9
    // become a difference of 86400, where the plain one would be 86399.6.
    EXPECT_EQ(MyCollectionObligationsViewController::transferOf(dated, now + 0.9).repaytime, 86400);
}

TEST_F(MyCollectionTest, ARecordKeepsAmountsInDoublePrecisionAndItsIds) {
    const Json record = favourite(1, 3600);
    // Uses the same clock reading as timeIn, so the repayment below is exactly 30 days ahead.
    const CreditorTransfer transfer =
        MyCollectionObligationsViewController::transferOf(record, kit::Clock::current().now());
    EXPECT_EQ(transfer.title, "债权1");
    EXPECT_EQ(transfer.content, "资金周转");
    EXPECT_EQ(transfer.apr, "12.5");
    // The favourite's own id is what a removal sends; the transfer's id is what opens the detail.
    EXPECT_EQ(transfer.attentionDebtId, 801);
    EXPECT_EQ(transfer.creditorId, 601);
    // Single precision would turn these into 20000000.00 and 19000000.00.
    EXPECT_DOUBLE_EQ(transfer.principal, 20000000.15);
    // The price arrives as text and must keep its cents as well.
    EXPECT_DOUBLE_EQ(transfer.minPrincipal, 19000000.05);
    EXPECT_EQ(transfer.currentPrincipal, 0);
    EXPECT_TRUE(transfer.isQuality);
    EXPECT_EQ(transfer.repaytime, 30 * 86400);
}

// ---- The container and its tabs

TEST_F(MyCollectionTest, OpeningShowsTheBidsAndLoadsTheTransfersAtOnce) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), MyCollectionViewController::kTitle);
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
    EXPECT_EQ(screen->borrowsButton->titleForState(kit::ControlState::Normal), "我收藏的借款");
    EXPECT_EQ(screen->obligationsButton->titleForState(kit::ControlState::Normal), "我收藏的债权");
    EXPECT_TRUE(screen->borrowsButton->isSelected());
    EXPECT_FALSE(screen->obligationsButton->isSelected());
    // The bids are the tab shown first.
    EXPECT_EQ(screen->currentVC, screen->collectionBorrowsView);
    EXPECT_EQ(screen->collectionBorrowsView->view()->superview(), screen->view());
    // The transfers' view already exists with its frame set but is in no view yet, so its load
    // does not wait for the tab to be tapped.
    EXPECT_EQ(transfers->view()->superview(), nullptr);
    EXPECT_EQ(transfers->view()->frame().y(), 104);

    // Both lists load at once: the bids first, then the transfers before their tab shows.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).parameter("OPT"), "66");
    EXPECT_EQ(transport->request(1).path, "/app/services");
    EXPECT_EQ(lastSent(), (Params{{"OPT", "65"}, {"body", ""}, {"id", "10086"}}));
    // This answers the transfers' load, the last of the two. One of the records has already ended
    // and is listed all the same.
    answer(reply({favourite(0, 2 * 86400), favourite(1, -3600)}));
    EXPECT_EQ(sections(), 2);
}

TEST_F(MyCollectionTest, TheTabsCrossFadeAndTheShownTabsButtonDoesNothing) {
    open();
    // Tapping the shown tab must start no transition, so none is recorded here.
    ASSERT_TRUE(driver.tap(screen->borrowsButton));
    EXPECT_FALSE(screen->lastChildTransition().has_value());
    EXPECT_TRUE(screen->borrowsButton->isSelected());

    ASSERT_TRUE(driver.tap(screen->obligationsButton));
    const auto& asked = screen->lastChildTransition();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->duration, 0.1);
    EXPECT_EQ(asked->options, kit::AnimationOptions::TransitionCrossDissolve);
    // The buttons change at the tap, while the current tab changes when the fade is over.
    EXPECT_FALSE(screen->borrowsButton->isSelected());
    EXPECT_TRUE(screen->obligationsButton->isSelected());
    EXPECT_EQ(screen->currentVC, screen->collectionBorrowsView);  // until the fade ends
    advance(0.1);
    EXPECT_EQ(screen->currentVC, transfers);
    EXPECT_EQ(transfers->view()->superview(), screen->view());
    // The old tab's view is taken out, so one list at a time lies in the container.
    EXPECT_EQ(screen->collectionBorrowsView->view()->superview(), nullptr);

    // The same check with the other tab in front: a tap on its own button leaves it as it is.
    ASSERT_TRUE(driver.tap(screen->obligationsButton));
    advance(0.1);
    EXPECT_EQ(screen->currentVC, transfers);
    EXPECT_TRUE(screen->obligationsButton->isSelected());

    // Going back works the same way and restores the first state.
    ASSERT_TRUE(driver.tap(screen->borrowsButton));
    advance(0.1);
    EXPECT_EQ(screen->currentVC, screen->collectionBorrowsView);
    EXPECT_TRUE(screen->borrowsButton->isSelected());
    EXPECT_FALSE(screen->obligationsButton->isSelected());
}

TEST_F(MyCollectionTest, BackEndsEditingInBothListsAndCloses) {
    openWith({favourite(0, 600)});
    showTransfers();
    ASSERT_TRUE(driver.swipeRow(transfers->tableView, 0, 0));
    // The bids' load has no answer here, so there is no row to swipe, and editing is switched on
    // directly.
    screen->collectionBorrowsView->tableView->setEditing(true);
    ASSERT_TRUE(transfers->tableView->isEditing());
    ASSERT_EQ(opener->presentedViewController(), navigation);

    ASSERT_EQ(navigation->navigationBar()->leftItemViews().size(), 1u);
    // The button is tapped in the bar, so its wiring is checked too, and the clock then runs
    // through the dismissal.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews()[0]));
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(transfers->tableView->isEditing());
    EXPECT_FALSE(screen->collectionBorrowsView->tableView->isEditing());
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    // Just the two loads from opening: closing sends nothing.
    EXPECT_EQ(transport->count(), 2u);
}

// ---- The transfers list

TEST_F(MyCollectionTest, RowsShowTheTransfersAndOpenTheirDetail) {
    // The first transfer has 2 days 3 hours left and the second ended an hour ago, one for each
    // look of the row.
    openWith({favourite(0, 2 * 86400 + 3 * 3600), favourite(1, -3600)});
    showTransfers();
    ASSERT_EQ(sections(), 2);
    auto first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cate_cell");
    EXPECT_EQ(first->style(), kit::TableViewCellStyle::Subtitle);
    EXPECT_EQ(first->titleLabel->text(), "债权0");
    // The half-width ¥ is used here, unlike the full-width sign on the bid rows.
    EXPECT_EQ(first->principalLabelValue->text(), "¥20000000.15");
    // The label carries the number 2; the unit is not part of its text.
    EXPECT_EQ(first->timeLabel->text(), "剩余时间:2");
    EXPECT_EQ(first->tenderBtn->titleForState(kit::ControlState::Normal), "立即竞拍");
    auto over = row(1);
    ASSERT_NE(over, nullptr);
    // An ended transfer offers its details instead of a bid, and its time is hidden.
    EXPECT_EQ(over->tenderBtn->titleForState(kit::ControlState::Normal), "查看详情");
    EXPECT_TRUE(over->timeLabel->hidden);
    EXPECT_EQ(transfers->dataArrays[1].sortTime, -3600);

    // The ended transfer in section 1 can still be opened. The detail gets the transfer's id 601,
    // not the favourite's 801.
    ASSERT_TRUE(driver.tapRow(transfers->tableView, 0, 1));
    advance(kit::ViewController::transitionDuration);
    auto detail = std::dynamic_pointer_cast<DetailsOfCreditorViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->creditorId, "601");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    EXPECT_FALSE(transfers->tableView->indexPathForSelectedRow().has_value());
}

TEST_F(MyCollectionTest, ALoadReplacesTheRowsAndAnythingButAListShowsNone) {
    // In turn: no list, a null list, an object, text, and a list of items that are not objects.
    // The last also has the error as a number, which must count as success.
    const std::vector<Json> replies{
        {{"error", "-1"}, {"msg", ""}},
        {{"error", "-1"}, {"msg", ""}, {"list", nullptr}},
        {{"error", "-1"}, {"msg", ""}, {"list", {{"id", 1}}}},
        {{"error", "-1"}, {"msg", ""}, {"list", "none"}},
        {{"error", -1}, {"msg", ""}, {"list", {nullptr, 3, "x"}}},
    };
    openWith({favourite(0, 600), favourite(1, 600)});
    for (const auto& body : replies) {
        // One good row first, so that the empty table below is the work of this body and not left
        // over from the round before.
        ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
        answer(reply({favourite(2, 600)}));
        ASSERT_EQ(sections(), 1);
        ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
        // A pull asks for the transfers alone, so the last request is the one to answer.
        EXPECT_EQ(lastSent().at("OPT"), "65");
        answer(body);
        EXPECT_EQ(sections(), 0) << body.dump();
        EXPECT_FALSE(kit::RefreshHeader::of(*transfers->tableView)->isRefreshing());
        EXPECT_EQ(bannerText(), "") << body.dump();
    }
}

TEST_F(MyCollectionTest, FailuresKeepTheRows) {
    openWith({favourite(0, 600)});
    ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
    // A refusal by the server shows its message and leaves the old rows in place.
    answer({{"error", "-2"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(sections(), 1);
    // Clears the refusal's banner, so that the check for an empty one after the timeout means
    // something.
    kit::Banner::shared()->dismiss();

    ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
    // The refresh sent the last request. A timeout ends it without a banner, but the header must
    // still stop.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(kit::RefreshHeader::of(*transfers->tableView)->isRefreshing());

    // With no network the banner comes straight after the pull, and no reply is needed to stop the
    // header.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*transfers->tableView)->isRefreshing());
}

TEST_F(MyCollectionTest, WithoutAUserTheListAsksForALoginAndSendsNothing) {
    // Cleared before opening, so the count of 0 covers the bids' load as well as the transfers'.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
}

// ---- Removing a favourite

TEST_F(MyCollectionTest, ASwipeRemovesTheFavouriteOnlyAfterSuccess) {
    openWith({favourite(0, 600), favourite(1, 600)});
    showTransfers();
    removeRow(1);
    // The two loads from opening and the removal.
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(lastSent(),
              (Params{{"OPT", "154"}, {"body", ""}, {"userId", "10086"}, {"attentionDebtId", "801"}}));
    // The row stays until the server has confirmed.
    EXPECT_EQ(sections(), 2);

    // A refusal shows the server's message and keeps both rows, and the same row can then be
    // swiped again.
    answer({{"error", "-2"}, {"msg", "取消收藏失败"}});
    EXPECT_EQ(sections(), 2);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "取消收藏失败");

    removeRow(1);
    answer({{"error", "-1"}, {"msg", "取消收藏成功"}});
    ASSERT_EQ(sections(), 1);
    // The favourite that remains is the one that was not swiped.
    EXPECT_EQ(transfers->dataArrays[0].attentionDebtId, 800);
    EXPECT_EQ(transfers->tableView->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(bannerText(), "取消收藏成功");
}

// A reload that lands between a removal and its reply: the reply removes the
// favourite it was sent for, wherever it now is, and nothing else.
TEST_F(MyCollectionTest, ARemovalReplyRemovesItsOwnFavouriteAfterAReload) {
    // The field reload is the list that arrives before the removal's reply, and left holds the
    // favourite ids that must remain.
    struct Case {
        const char* name;
        std::vector<Json> reload;
        std::vector<std::int64_t> left;
    };
    // The swiped favourite is 800. In the first case it moves from position 0 to 1, and the result
    // 805, 801 shows that the reply finds it by id; by position it would have taken 805. If it is
    // no longer listed, the reply removes nothing.
    const std::vector<Case> cases{
        {"moved down", {favourite(5, 600), favourite(0, 600), favourite(1, 600)}, {805, 801}},
        {"gone already", {favourite(1, 600)}, {801}},
        {"nothing listed", {}, {}},
    };
    for (const auto& c : cases) {
        openWith({favourite(0, 600), favourite(1, 600)});
        showTransfers();
        removeRow(0);
        // Noted before the pull, which sends a newer request and makes that the last one.
        const std::size_t removing = transport->count() - 1;
        ASSERT_TRUE(driver.pullToRefresh(transfers->tableView));
        answer(reply(c.reload));
        answerAt(removing, {{"error", "-1"}, {"msg", "取消收藏成功"}});
        std::vector<std::int64_t> left;
        for (const auto& transfer : transfers->dataArrays) left.push_back(transfer.attentionDebtId);
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(sections(), static_cast<int>(c.left.size())) << c.name;
        // Lets the opener present a new container for the next case.
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(MyCollectionTest, ARemovalWithoutAUserAsksForALoginAndSendsNothing) {
    openWith({favourite(0, 600)});
    showTransfers();
    // Logged out after the list has loaded, so there is a row to swipe but no user to send.
    app->userInfo = nullptr;
    removeRow(0);
    // Still the two loads from opening; no removal has gone out, and the row stays.
    EXPECT_EQ(transport->count(), 2u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(sections(), 1);
}

TEST_F(MyCollectionTest, TheSampleTransfersReplaceTheRows) {
    openWith({favourite(0, 600), favourite(1, 600), favourite(2, 600)});
    // Three rows are loaded first, so the two samples must replace them and not be added to them.
    transfers->readData();
    ASSERT_EQ(transfers->dataArrays.size(), 2u);
    EXPECT_EQ(sections(), 2);
    const CreditorTransfer& first = transfers->dataArrays[0];
    EXPECT_EQ(first.title, "个人消费借款债权转让");
    EXPECT_EQ(first.content, "资金周转，提前转让");
    EXPECT_DOUBLE_EQ(first.principal, 10000.5);
    EXPECT_DOUBLE_EQ(first.minPrincipal, 9800);
    EXPECT_DOUBLE_EQ(first.currentPrincipal, 9950.25);
    // The samples are filled in without a request.
    EXPECT_EQ(transport->count(), 2u);
}

// ---- The collected-bid row

TEST_F(MyCollectionTest, TheBidRowDrawsOnlyACollectionBorrowItself) {
    // Filled by hand, not read from a reply, so the row is tested apart from the parsing.
    CollectionBorrow bid;
    bid.title = "个人经营周转";
    bid.creditLevel = "http://server.test/images/level_a.png";
    bid.type = "http://server.test/images/type_car.png";
    bid.amount = 50000;
    bid.period = 12;
    bid.apr = 12.5;
    bid.productItemCount = 6;
    bid.userItemCountTrue = 4;

    auto cell = kit::make<CollectionBorrowsTableViewCell>(kit::TableViewCellStyle::Subtitle, "cate_cell");
    // The frames are measured from the cell's right edge, so they are stated relative to its
    // width.
    const double width = cell->bounds().width();
    // The images stand in a line with gaps of 12. The state image ends at width - 12, the next one
    // at width - 70, the level image at width - 112, and the title runs from 12 to width - 154.
    EXPECT_EQ(cell->stateImageView->frame(), kit::Rect(width - 58, 6, 46, 30));
    EXPECT_EQ(cell->typemageView->frame(), kit::Rect(width - 100, 6, 30, 30));
    EXPECT_EQ(cell->levelImageView->frame(), kit::Rect(width - 142, 6, 30, 30));
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(12, 6, width - 166, 30));
    EXPECT_EQ(cell->titleLabel->superview(), cell->contentView());
    EXPECT_EQ(cell->contentView()->frame().origin.x, 0);

    // Adds nothing to its base, so the row can refuse it by its exact type alone.
    struct Derived : CollectionBorrow {};
    Derived derived;
    derived.title = "派生";
    // The cell is still blank here, so an empty title after each of the two fills shows that
    // nothing was drawn from them.
    cell->fillCellWithObject(Collection());
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "");
    cell->fillCellWithObject(derived);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "");
    EXPECT_EQ(cell->amountLabelValue->text(), "");

    // The same cell now takes a plain CollectionBorrow: 50000 is drawn with two decimals and 6 of
    // 4 counts as 6/4.
    cell->fillCellWithObject(bid);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "个人经营周转");
    EXPECT_EQ(cell->amountLabelValue->text(), "￥50000.00");
    EXPECT_EQ(cell->periodLabelValue->text(), "12");
    EXPECT_EQ(cell->rateLabelValue->text(), "12.50%");
    EXPECT_EQ(cell->progressLabelValue->text(), "6/4");
    const auto level = kit::ImageLoader::record(*cell->levelImageView);
    ASSERT_TRUE(level);
    // The row loads the address as given; putting the server address in front is left to the
    // reading of the record.
    EXPECT_EQ(level->url, bid.creditLevel);
    const auto type = kit::ImageLoader::record(*cell->typemageView);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->url, bid.type);
    // No state image is set for this bid, whose status was not filled in above.
    EXPECT_EQ(cell->stateImageView->image, nullptr);

    // Another record afterwards leaves what was drawn.
    cell->fillCellWithObject(std::string("x"));
    cell->layoutIfNeeded();
    // An object that the row does not draw leaves the old texts in place and does not clear them,
    // which matters when cells are reused.
    EXPECT_EQ(cell->titleLabel->text(), "个人经营周转");
}

}  // namespace
}  // namespace my_collection_view_controller_test
}  // namespace mw

/*
 * Checks the list of collected bids: how a reply becomes records, how records become sections, and
 * how a swipe removes one. The fixture opens the screen inside its container, and tests answer its
 * requests by operation code, 66 for the list and 153 for a removal, because the container's other
 * tab sends requests through the same transport. Requests stay in the transport in the order they
 * were sent, so helpers look up the newest one of a code. After a reply or failure the pending
 * work has to be drained before the table or banner is read.
 */
#include "account/my_collection_borrows_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/collection_borrows_table_view_cell.h"
#include "account/my_collection_view_controller.h"
#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "net/server_settings.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace my_collection_borrows_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// A collected bid: bid 2000 + index.
Json favourite(int index) {
    // The figures are picked to show formatting: 50000.5 is drawn as ￥50000.50, 12.5 as 12.50%,
    // and the counts 6 and 4 as 6/4. The id and bid_id members are equal here, so a test that must
    // tell them apart has to change one.
    return {{"id", 2000 + index},
            {"title", "借款" + std::to_string(index)},
            {"small_image_filename", "/images/bid1.png"},
            {"status", 2},
            {"creditLevelApp", {{"imageFilename", "/images/credit_level.png"}}},
            {"amount", 50000.5},
            {"apr", 12.5},
            {"period", 6},
            {"period_unit", 0},
            {"product_item_count", 6},
            {"user_item_count_true", 4},
            {"bid_id", 2000 + index}};
}

// (A list, not a Json: braces around one object would make that object.)
Json reply(const std::vector<Json>& list) {
    // An error of "-1" marks success in these tests; "-2" makes the screen show msg as an error.
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// Its msg is what the success banner is expected to show, word for word.
const Json kRemoved = {{"error", "-1"}, {"msg", "取消收藏成功"}};

// The bids tab opened as a person reaches it: inside the favourites, presented
// in their own navigation container. The transfers tab loads too (operation
// 65); its request is left unanswered.
class MyCollectionBorrowsTest : public testing::NetTestCase {
  protected:
    // The user is in place before the delegate is set and the window shown, because the list
    // request carries the user's id.
    MyCollectionBorrowsTest() {
        kit::Application::shared().reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~MyCollectionBorrowsTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Draining after the presentation lets both tabs send their loads, and screen is picked up
    // afterwards. The list request is left unanswered, so a test can look at it first.
    void open() {
        container = kit::make<MyCollectionViewController>();
        navigation = kit::make<BaseNavigationVC>(container);
        opener->presentViewController(navigation, false);
        drain();
        screen = container->collectionBorrowsView;
    }
    // Answers by code, not by position: the transfers' request goes out after the bids' one and is
    // therefore the last in the transport.
    void openWith(const std::vector<Json>& list) {
        open();
        answerLast("66", reply(list));
    }
    void close() {
        opener->dismissViewController(false);
        drain();
    }
    // The index of the last request of operation `code`.
    std::size_t lastOf(const std::string& code) const {
        // Counts down from the newest request. The test i-- > 0 compares before decrementing, so
        // index 0 is still visited and an empty transport ends the loop at once without the
        // unsigned index wrapping.
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->request(i).parameter("OPT") == code) return i;
        }
        // The failure is recorded but does not stop the test; the caller goes on with index 0.
        ADD_FAILURE() << "no request " << code;
        return 0;
    }
    void answerAt(std::size_t index, const Json& body) {
        transport->respond(index, 200, "text/plain", body.dump());
        drain();
    }
    void answerLast(const std::string& code, const Json& body) { answerAt(lastOf(code), body); }
    // Drops _t and _s so that the rest can be compared as a whole map, which also catches a
    // parameter too many.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Counts over the whole life of the test, the load made by open included, so a first pull to
    // refresh brings operation 66 to 2.
    std::size_t sentOf(const std::string& code) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            n += transport->request(i).parameter("OPT") == code;
        return n;
    }
    int sections() const { return screen->tableView->numberOfSections(); }
    std::vector<std::int64_t> listed() const {
        std::vector<std::int64_t> ids;
        for (const auto& bid : screen->dataArrays) ids.push_back(bid.bidId);
        return ids;
    }
    // Bids have one row per section, hence row 0. Null means the table has no cell for that
    // section or one of another class, so tests assert on it before reading labels.
    std::shared_ptr<CollectionBorrowsTableViewCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CollectionBorrowsTableViewCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
    // Swipes and confirms, then drains so that the removal request is out. A failed ASSERT leaves
    // this helper, not the calling test.
    void swipeAway(int section) {
        ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, section));
        ASSERT_TRUE(driver.confirmDelete(screen->tableView));
        drain();
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const { return kit::RefreshHeader::of(*screen->tableView)->isRefreshing(); }

    // These initializers run before the constructor body, which already uses app, window and
    // opener.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<MyCollectionViewController> container;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<MyCollectionBorrowsViewController> screen;
    kit::testing::Driver driver;
};

// ---- Reading a favourite

TEST_F(MyCollectionBorrowsTest, AFavouriteKeepsItsFiguresAndIds) {
    // The amount is 2^24 + 1 and a fraction: a float holds no odd integer that large, so
    // 16777217.01 would come back changed if the value passed through one. The rate arrives as
    // text to show that it is parsed.
    Json record = favourite(16);
    record["amount"] = 16777217.01;  // beyond single precision
    record["apr"] = "10.35";
    record["small_image_filename"] = "http://cdn.test/b.png";
    const CollectionBorrow bid = MyCollectionBorrowsViewController::borrowOf(record);
    // The same number, 2000 + 16, is kept twice: rowId as text and bidId as an integer.
    EXPECT_EQ(bid.rowId, "2016");
    EXPECT_EQ(bid.bidId, 2016);
    EXPECT_EQ(bid.title, "借款16");
    EXPECT_EQ(bid.status, 2);
    EXPECT_DOUBLE_EQ(bid.amount, 16777217.01);
    EXPECT_DOUBLE_EQ(bid.apr, 10.35);
    // An address that is already absolute is kept as it is, while the relative path of the credit
    // level gets the server address put in front.
    EXPECT_EQ(bid.type, "http://cdn.test/b.png");
    EXPECT_EQ(bid.creditLevel, serverBaseAddress() + "/images/credit_level.png");
    EXPECT_EQ(bid.periodUnit, 0);
    EXPECT_EQ(bid.productItemCount, 6);
    EXPECT_EQ(bid.userItemCountTrue, 4);
}

TEST_F(MyCollectionBorrowsTest, AFractionalTermCountsWholeUnits) {
    // The fraction is cut off, not rounded: 12.9 gives 12 and 0.5 gives 0. Text is parsed the same
    // way, and null or empty text counts as 0.
    const std::vector<std::pair<Json, std::int64_t>> cases{{12.0, 12}, {12.9, 12},   {"12.9", 12}, {12, 12},
                                                           {0.5, 0},   {nullptr, 0}, {"", 0}};
    for (const auto& [period, whole] : cases) {
        Json record = favourite(1);
        record["period"] = period;
        EXPECT_EQ(MyCollectionBorrowsViewController::borrowOf(record).period, whole) << period.dump();
    }
}

TEST_F(MyCollectionBorrowsTest, AMissingOrBrokenMemberReadsAsEmpty) {
    // Covers a member that is absent, null or of the wrong type, and a creditLevelApp that is
    // itself text or an array, or has a null file name. Reading must give a default in these
    // cases, not throw.
    const std::vector<Json> records{
        Json::object(),
        {{"id", nullptr},
         {"title", nullptr},
         {"creditLevelApp", nullptr},
         {"amount", nullptr},
         {"bid_id", nullptr},
         {"small_image_filename", nullptr}},
        {{"id", Json::array()},
         {"title", 5},
         {"creditLevelApp", "A"},
         {"amount", "many"},
         {"bid_id", "x"},
         {"small_image_filename", 3},
         {"period", Json::object()}},
        {{"creditLevelApp", {{"imageFilename", nullptr}}}},
        {{"creditLevelApp", Json::array({1})}},
    };
    for (const auto& record : records) {
        const CollectionBorrow bid = MyCollectionBorrowsViewController::borrowOf(record);
        // Empty here also means that the server address is not put in front of a missing path;
        // otherwise the address alone would be loaded as an image.
        EXPECT_EQ(bid.creditLevel, "") << record.dump();
        EXPECT_EQ(bid.type, "") << record.dump();
        EXPECT_EQ(bid.rowId, "") << record.dump();
        EXPECT_DOUBLE_EQ(bid.amount, 0) << record.dump();
        EXPECT_EQ(bid.period, 0) << record.dump();
        EXPECT_EQ(bid.bidId, 0) << record.dump();
    }
}

// ---- The list

TEST_F(MyCollectionBorrowsTest, OpeningListsTheFavouritesOnePerSection) {
    open();
    EXPECT_EQ(screen->tableView->style(), kit::TableViewStyle::Grouped);
    // The table is 104 shorter than the view; the container's test expects the other tab's view to
    // start at 104.
    EXPECT_EQ(screen->tableView->frame().height(), screen->view()->bounds().height() - 104);
    EXPECT_EQ(sent(lastOf("66")), (Params{{"OPT", "66"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_EQ(sentOf("66"), 1u);

    // The second bid has no credit level and a fractional term, so the drawn row is checked for
    // both, not just the record.
    Json noLevel = favourite(2);
    noLevel["creditLevelApp"] = nullptr;
    noLevel["period"] = 12.9;
    answerLast("66", reply({favourite(1), noLevel}));
    ASSERT_EQ(sections(), 2);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(1), 1);
    EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, {0, 0}), 80);
    EXPECT_EQ(screen->heightForHeaderInSection(*screen->tableView, 0), 2);
    EXPECT_EQ(screen->heightForFooterInSection(*screen->tableView, 0), 1.5);
    EXPECT_EQ(bannerText(), "");

    auto first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cate_cell");
    EXPECT_EQ(first->style(), kit::TableViewCellStyle::Subtitle);
    EXPECT_EQ(first->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(first->titleLabel->text(), "借款1");
    // The sign is the full-width ￥, unlike the ¥ on the rows of collected transfers.
    EXPECT_EQ(first->amountLabelValue->text(), "￥50000.50");
    EXPECT_EQ(first->rateLabelValue->text(), "12.50%");
    // The total product_item_count comes first, then user_item_count_true.
    EXPECT_EQ(first->progressLabelValue->text(), "6/4");
    const auto level = kit::ImageLoader::record(*first->levelImageView);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->url, serverBaseAddress() + "/images/credit_level.png");

    auto second = row(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->periodLabelValue->text(), "12");
    const auto none = kit::ImageLoader::record(*second->levelImageView);
    // Either outcome will do: no image was asked for, or one with an empty address.
    EXPECT_TRUE(!none || none->url.empty());
}

TEST_F(MyCollectionBorrowsTest, ARowOpensTheBidsDetail) {
    openWith({favourite(1), favourite(7)});
    // The arguments are row, then section: this is row 0 of section 1, the bid 2007.
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    advance(kit::ViewController::transitionDuration);
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2007");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    // The row must not stay selected for when the user comes back to the list.
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());
}

TEST_F(MyCollectionBorrowsTest, AReloadReplacesTheRowsAndAnythingButAListShowsNone) {
    // In turn: no list, a null list, an object in its place, and a list whose items are not
    // objects. The last also carries the error as a number, which must count as success like the
    // text "-1".
    const std::vector<Json> replies{
        {{"error", "-1"}, {"msg", ""}},
        {{"error", "-1"}, {"msg", ""}, {"list", nullptr}},
        {{"error", "-1"}, {"msg", ""}, {"list", {{"id", 1}}}},
        {{"error", -1}, {"msg", ""}, {"list", {nullptr, 3, "x"}}},
    };
    openWith({favourite(0), favourite(1)});
    for (const auto& body : replies) {
        // A good reply first puts one row back, so that the zero sections below come from this
        // body and not from the round before.
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answerLast("66", reply({favourite(2)}));
        ASSERT_EQ(listed(), std::vector<std::int64_t>{2002});
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answerLast("66", body);
        EXPECT_EQ(sections(), 0) << body.dump();
        EXPECT_FALSE(refreshing());
        EXPECT_EQ(bannerText(), "") << body.dump();
    }
}

TEST_F(MyCollectionBorrowsTest, FailuresKeepTheRows) {
    openWith({favourite(0)});
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast("66", {{"error", "-2"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(sections(), 1);
    // Without this the refusal's banner could still be showing, and the checks for no banner below
    // would fail.
    kit::Banner::shared()->dismiss();

    // A load that times out or is cancelled ends quietly: no banner, the rows stay, and the
    // refresh header stops.
    for (const kit::Error& error : {kit::Error::timedOut(), kit::Error::cancelled()}) {
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        transport->fail(lastOf("66"), error);
        drain();
        EXPECT_EQ(bannerText(), "");
        EXPECT_EQ(sections(), 1);
        EXPECT_FALSE(refreshing());
    }

    // No reply is given here. The banner shows and the header stops straight after the pull.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(sections(), 1);
}

TEST_F(MyCollectionBorrowsTest, WithoutAUserNothingIsSent) {
    openWith({favourite(0)});
    // The user goes away after the list has loaded, so that there is still a row to swipe.
    app->userInfo = nullptr;
    swipeAway(0);
    // The removal asks for a login; the prompt lies over the list until turned down.
    ASSERT_NE(driver.topAlert(), nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView)) << driver.lastRefusal();
    // The one request counted is the load made while the user was logged in; the refresh added
    // none.
    EXPECT_EQ(sentOf("66"), 1u);
    EXPECT_EQ(sentOf("153"), 0u);
    // The first prompt was turned down above, so this one comes from the refresh.
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(refreshing());
}

// ---- Removing a favourite

TEST_F(MyCollectionBorrowsTest, ASwipeRemovesTheFavouriteOnlyAfterSuccess) {
    openWith({favourite(0), favourite(1)});
    swipeAway(1);
    EXPECT_EQ(sent(lastOf("153")),
              (Params{{"OPT", "153"}, {"body", ""}, {"userId", "10086"}, {"bidId", "2001"}}));
    // The row stays while the reply is awaited.
    EXPECT_EQ(sections(), 2);

    answerLast("153", {{"error", "-2"}, {"msg", "您未收藏该标"}});
    EXPECT_EQ(sections(), 2);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "您未收藏该标");

    // The refusal must leave the row in a state where it can be swiped again.
    swipeAway(1);
    answerLast("153", kRemoved);
    EXPECT_EQ(listed(), std::vector<std::int64_t>{2000});
    EXPECT_EQ(sections(), 1);
    EXPECT_EQ(screen->tableView->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(bannerText(), "取消收藏成功");

    // Removing the last bid has to empty the records and the sections together, since a table that
    // counts differently from its data is an error during a row animation.
    swipeAway(0);
    answerLast("153", kRemoved);
    EXPECT_EQ(sections(), 0);
    EXPECT_TRUE(screen->dataArrays.empty());
    EXPECT_EQ(bannerText(), "取消收藏成功");
}

// A removal whose reply was lost keeps the row and says it did not finish;
// the list is read again, and the next swipe asks once more at once.
TEST_F(MyCollectionBorrowsTest, ALostRemovalKeepsTheRowSaysSoAndGoesAgainOnTheNextSwipe) {
    openWith({favourite(0)});
    swipeAway(0);
    transport->fail(lastOf("153"), kit::Error::timedOut());
    drain();
    EXPECT_EQ(sections(), 1);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "网络异常，取消收藏借款未完成，请重试");
    // One request from opening and one from reading the list again after the lost reply.
    EXPECT_EQ(sentOf("66"), 2u);

    // The second load is still unanswered at this point, so the row being swiped is the one that
    // was kept.
    swipeAway(0);
    ASSERT_EQ(sentOf("153"), 2u);
    EXPECT_EQ(sent(lastOf("153"))["bidId"], "2000");
    answerLast("153", kRemoved);
    EXPECT_EQ(sections(), 0);
    EXPECT_EQ(bannerText(), "取消收藏成功");
}

// A reload sent while a removal awaits its reply: each reply is read by its
// own request, and the removal takes away the bid it was sent for, wherever
// the reload put it, and nothing else.
TEST_F(MyCollectionBorrowsTest, EachReplyIsReadByItsOwnRequest) {
    // The field reload is what the list request is answered with, removalFirst picks which reply
    // lands first, and left is what must remain after both.
    struct Case {
        const char* name;
        std::vector<Json> reload;
        bool removalFirst;
        std::vector<std::int64_t> left;
    };
    // The rule is to match by bid, not by position. In the first case the swiped bid 2000 was at 0
    // and the reload gives 2005, 2000, 2001; removing position 0 would take 2005, while the right
    // result is 2005, 2001.
    const std::vector<Case> cases{
        {"moved down", {favourite(5), favourite(0), favourite(1)}, false, {2005, 2001}},
        {"gone already", {favourite(1)}, false, {2001}},
        {"nothing listed", {}, false, {}},
        {"removal answered first, reload still lists it", {favourite(0), favourite(1)}, true, {2000, 2001}},
        {"removal answered first, reload without it", {favourite(1)}, true, {2001}},
    };
    for (const auto& c : cases) {
        openWith({favourite(0), favourite(1)});
        swipeAway(0);
        // Both positions are noted now, because the replies are given in either order.
        const std::size_t removing = lastOf("153");
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        const std::size_t reloading = lastOf("66");
        if (c.removalFirst) {
            answerAt(removing, kRemoved);
            // The removal takes effect at once, without waiting for the reload. The reload's reply
            // then replaces the list as it stands, so a bid that it still lists comes back.
            EXPECT_EQ(listed(), std::vector<std::int64_t>{2001}) << c.name;
            answerAt(reloading, reply(c.reload));
        } else {
            answerAt(reloading, reply(c.reload));
            answerAt(removing, kRemoved);
        }
        EXPECT_EQ(listed(), c.left) << c.name;
        EXPECT_EQ(sections(), static_cast<int>(c.left.size())) << c.name;
        EXPECT_EQ(bannerText(), "取消收藏成功") << c.name;
        // The next case presents a new container from the same opener. Old requests stay in the
        // transport, which is why positions are looked up anew in each round.
        close();
    }
}

}  // namespace
}  // namespace my_collection_borrows_view_controller_test
}  // namespace mw

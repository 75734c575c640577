/*
 * Exercises the blacklist screen against a recorded transport, from loading and unfolding a reason
 * to removing an entry and leaving. A test presents the screen over an opener, answers the latest
 * request and then reads the list, banner and alerts. Each entry is a section with a single row,
 * so entries are addressed by section and compared by id. A removal stays tied to the id it was
 * sent for, because the list can be reloaded before its reply arrives. The user and the network
 * state are shared with the application, and the fixture sets both before each test.
 */
#include "account/black_list_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/black_list.h"
#include "account/black_list_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace black_list_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Ids = std::vector<std::int64_t>;

// 2015-01-01 00:00:00.000 in GMT+8.
constexpr double kNewYear2015Gmt8 = 1420041600000.0;

// The time sits one level down, as milliseconds under a second "time" key, and is the same for all
// entries.
Json entry(int id, const std::string& name, int bidId, const std::string& reason) {
    return {{"id", id},
            {"blacklist_name", name},
            {"bid_id", bidId},
            {"reason", reason},
            {"time", {{"time", kNewYear2015Gmt8}}}};
}

// Takes any value as the list, so a test can pass null or an object where an array belongs.
Json rows(const Json& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// The ids 701 to 703 are what listedIds() reports. Section 1 holds 702, the entry most removal
// tests aim at.
Json threeEntries() {
    return rows(Json::array({entry(701, "张三", 2009, "逾期未还"), entry(702, "李四", 1024, "资料不实"),
                             entry(703, "王五", 2006, "用途不符")}));
}

// Starts each test with a user logged in, the network available and an opener on screen. The
// blacklist itself waits for open(), so a test can log out first.
class BlackListTest : public testing::NetTestCase {
  protected:
    BlackListTest() {
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~BlackListTest() override {
        kit::Banner::shared()->dismiss();
        // One test switches the network off, and the setting outlives the fixture, so it is put
        // back here.
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // Installs a new delegate without a user and leaves `app` untouched, so a later logIn() can
    // put `app` back.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    void open() {
        screen = kit::make<BlackListViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        // Presenting over the opener lets a test see through it whether the screen was dismissed.
        // Loops dismiss the screen before they open the next one.
        opener->presentViewController(navigation, false);
        drain();
    }
    // Goes to the latest request. A reply to an earlier one has to name its index on the
    // transport.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    void openWith(const Json& reply) {
        open();
        answer(reply);
    }
    // The list is laid out first so that its cells exist. The result is null when the section has
    // no cell on show.
    std::shared_ptr<BlackListCell> cell(int section) {
        screen->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<BlackListCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    // Reads the screen's data, not its table, so tests also compare the number of sections to see
    // that the two agree.
    Ids listedIds() const {
        Ids ids;
        for (const BlackList& each : screen->dataArrays) ids.push_back(each.rowId);
        return ids;
    }
    // Texts come in the order of the subviews, the caption before the reason, and the list is
    // empty when there is no fold.
    std::vector<std::string> foldTexts() const {
        std::vector<std::string> texts;
        auto content = screen->listView->foldContentView();
        if (!content) return texts;
        for (const auto& view : content->subviews()) texts.push_back(kit::testing::Driver::textOf(*view));
        return texts;
    }
    // A failed swipe skips the confirmation. True means the gestures went through, not that the
    // entry is gone: it stays until the server agrees.
    [[nodiscard]] bool removeRow(int section) {
        return driver.swipeRow(screen->listView, 0, section) && driver.confirmDelete(screen->listView);
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // Needs an open screen whose list has its refresh header.
    bool refreshing() const { return kit::RefreshHeader::of(*screen->listView)->isRefreshing(); }

    // Entry times are instants, so the day shown depends on the device's zone; fixing it keeps
    // 2015-01-01 the same on every machine. As the first member it is destroyed last, after the
    // screen that may use it.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<BlackListViewController> screen;
    kit::testing::Driver driver;
};

// ---- Loading and rows

TEST_F(BlackListTest, TheListAsksForTheUsersEntriesAndShowsOnePerSection) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("68"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    // The list request sends the user's id as "id", while a removal sends it as "userId".
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "黑名单");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));

    answer(threeEntries());
    ASSERT_EQ(screen->listView->numberOfSections(), 3);
    EXPECT_EQ(screen->listView->numberOfRowsInSection(2), 1);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 65);
    // The 65-point row has 2 points above and 2 below it in its section.
    EXPECT_EQ(screen->listView->rectForHeaderInSection(1).height(), 2);
    EXPECT_EQ(screen->listView->rectForFooterInSection(1).height(), 2);

    auto second = cell(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->reuseIdentifier(), "cellid1");
    EXPECT_EQ(second->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(second->NameLabel->text(), "李四");
    EXPECT_EQ(second->idLabel->text(), "关联借款标编号:1024");
    // The milliseconds are cut down to the day in the device's zone.
    EXPECT_EQ(second->timeLabel->text(), "2015-01-01");
    EXPECT_EQ(second->moreBtn->frame(), kit::Rect(285, 25, 30, 30));
    EXPECT_EQ(second->moreBtn->imageForState(kit::ControlState::Normal)->name(), "expan_down_btn");
    EXPECT_EQ(second->moreBtn->imageForState(kit::ControlState::Highlighted)->name(), "expand_up_btn");
    EXPECT_EQ(second->moreBtn->imageForState(kit::ControlState::Selected)->name(), "expand_up_btn");
    EXPECT_EQ(second->timeLabel->frame(), kit::Rect(240, 8, 80, 15));
    EXPECT_EQ(cell(2)->NameLabel->text(), "王五");
}

TEST_F(BlackListTest, OddListsAndRowsShowWhatTheyCanAndNeverCrash) {
    struct Case {
        const char* name;
        Json reply;
        int sections;
    };
    // A list of the wrong kind gives no sections. In the last case the three items that are not
    // objects are dropped and the one proper entry remains.
    const Case cases[] = {
        {"an empty list", rows(Json::array()), 0},
        {"a null list", rows(nullptr), 0},
        {"a list that is an object", rows({{"id", 1}}), 0},
        {"no list", Json{{"error", "-1"}}, 0},
        {"rows that are not objects", rows(Json::array({1, "x", nullptr, entry(1, "a", 2, "r")})), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(c.reply);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
        // Takes the screen down so the opener is free to present the next one.
        opener->dismissViewController(false);
        drain();
    }

    // Members missing, null or of another kind.
    const BlackList odd = BlackList::fromRow(
        Json({{"id", "705"}, {"blacklist_name", nullptr}, {"bid_id", Json::array()}, {"time", {{"x", 1}}}}));
    // An id given as text is still read as a number, while an array in place of the bid id gives
    // 0.
    EXPECT_EQ(odd.rowId, 705);
    EXPECT_EQ(odd.blacklistName, "");
    EXPECT_EQ(odd.bidId, 0);
    EXPECT_EQ(odd.time, "");
    EXPECT_EQ(odd.reason, "");
    // A plain date string is not the nested form the reader expects, so the time stays empty.
    EXPECT_EQ(BlackList::fromRow(Json({{"time", "2015-01-01"}})).time, "");
    // One millisecond before midnight in GMT+8 falls on the previous day, so the date must be
    // neither rounded up nor taken from a later instant.
    EXPECT_EQ(BlackList::fromRow(Json({{"time", {{"time", kNewYear2015Gmt8 - 1}}}})).time, "2014-12-31");
}

TEST_F(BlackListTest, APullDownReplacesTheEntries) {
    openWith(threeEntries());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("68"));
    EXPECT_TRUE(refreshing());
    answer(threeEntries());
    EXPECT_FALSE(refreshing());
    // The same three entries are served again, so adding them to the old ones would show six.
    EXPECT_EQ(listedIds(), (Ids{701, 702, 703}));
    EXPECT_EQ(screen->listView->numberOfSections(), 3);
}

// ---- The reason

TEST_F(BlackListTest, TheArrowAndTheRowOpenTheSameFold) {
    openWith(threeEntries());
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 2));
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{2, 0}));
    // Kept so that the fold opened by the arrow can be compared with the one opened by the row.
    const auto byRow = foldTexts();
    EXPECT_EQ(byRow, (std::vector<std::string>{"原因:", "用途不符"}));
    // The list must not scroll while a fold is open, and scrolling returns once it has closed.
    EXPECT_FALSE(screen->listView->scrollEnabled);

    ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
    // Moves time on so that the closing can finish before the state is read.
    driver.advance(1);
    ASSERT_FALSE(screen->listView->isFoldOpen());
    EXPECT_TRUE(screen->listView->scrollEnabled);

    ASSERT_TRUE(driver.tap(cell(2)->moreBtn));
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{2, 0}));
    EXPECT_EQ(foldTexts(), byRow);
    EXPECT_FALSE(screen->listView->scrollEnabled);
    // Nothing marks the arrow selected.
    EXPECT_FALSE(cell(2)->moreBtn->isSelected());
}

// Builds the fold's content directly from an entry, so no screen or request is needed.
TEST_F(BlackListTest, TheReasonFoldIsEightyPointsAndALongReasonIsCutAtTwoLines) {
    BlackList longOne;
    longOne.reason = std::string(400, 'w');
    const auto content = BlackListViewController::reasonView(longOne, 375);
    EXPECT_EQ(content->frame(), kit::Rect(0, 0, 375, 80));
    EXPECT_EQ(content->backgroundColor, kit::Color::whiteColor());
    ASSERT_EQ(content->subviews().size(), 2u);
    const auto caption = std::dynamic_pointer_cast<kit::Label>(content->subviews()[0]);
    EXPECT_EQ(caption->frame(), kit::Rect(10, 10, 40, 20));
    const auto reason = std::dynamic_pointer_cast<kit::Label>(content->subviews()[1]);
    ASSERT_NE(reason, nullptr);
    // The reason starts at 50 and keeps 10 points free on the right, so 375 leaves it 315.
    EXPECT_EQ(reason->frame(), kit::Rect(50, 10, 315, 40));
    // Zero sets no limit on lines, so it is the 40-point height that cuts the text.
    EXPECT_EQ(reason->numberOfLines(), 0);
    EXPECT_EQ(reason->textAlignment, kit::TextAlignment::Justified);
    // The text wants far more than the 40 points it gets.
    EXPECT_GT(reason->sizeThatFits({315, 0}).height, 40);
}

// ---- Removal

TEST_F(BlackListTest, AConfirmedRemovalTakesItsSectionAwayOnlyOnceTheServerAgrees) {
    openWith(threeEntries());
    ASSERT_TRUE(removeRow(1));
    ASSERT_EQ(transport->count(), 2u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("152"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    EXPECT_EQ(sent.parameter("blacklistId"), Text("702"));
    // The removal has only been requested at this point, so all three sections are still there.
    EXPECT_EQ(screen->listView->numberOfSections(), 3);

    answer({{"error", "-1"}, {"msg", "已移出黑名单"}});
    EXPECT_EQ(listedIds(), (Ids{701, 703}));
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_EQ(screen->listView->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);
    EXPECT_EQ(bannerText(), "已移出黑名单");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
}

TEST_F(BlackListTest, ARefusedRemovalKeepsTheRow) {
    openWith(threeEntries());
    ASSERT_TRUE(removeRow(1));
    // A refusal leaves the data alone and shows the server's own message as an error.
    answer({{"error", "-8"}, {"msg", "该记录不存在"}});
    EXPECT_EQ(listedIds(), (Ids{701, 702, 703}));
    EXPECT_EQ(bannerText(), "该记录不存在");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
}

// A pull-down can land between a removal and its reply: the reply removes the
// entry it was sent for, wherever it now is, and nothing when it is gone.
TEST_F(BlackListTest, ARemovalReplyRemovesTheEntryItWasSentForAfterAReload) {
    struct Case {
        const char* name;
        Json reloaded;
        // The ids expected once both replies are in, in list order.
        Ids left;
    };
    // The entry removed was in section 1. Going by position after the reload would take 704 in the
    // first case and 703 in the second, so these lists tell removal by id from removal by place.
    const Case cases[] = {
        {"moved to the front",
         rows(Json::array({entry(702, "李四", 1024, "资料不实"), entry(704, "赵六", 2001, "新"),
                           entry(701, "张三", 2009, "逾期未还")})),
         Ids{704, 701}},
        {"gone already", rows(Json::array({entry(701, "张三", 2009, "a"), entry(703, "王五", 2006, "b")})),
         Ids{701, 703}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(threeEntries());
        // The count before sending is the index the removal will get. The reload sent after it
        // becomes the latest request, so answer() reaches the reload and the removal is answered
        // by index.
        const std::size_t removal = transport->count();
        ASSERT_TRUE(removeRow(1));
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        answer(c.reloaded);
        transport->respond(removal, 200, "text/plain",
                           Json({{"error", "-1"}, {"msg", "已移出黑名单"}}).dump());
        drain();
        EXPECT_EQ(listedIds(), c.left);
        EXPECT_EQ(screen->listView->numberOfSections(), static_cast<int>(c.left.size()));
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(BlackListTest, WithoutAUserTheLoginPromptShowsAndNothingIsSent) {
    logOut();
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_FALSE(refreshing());
    // Clears the first prompt so that the check further down can only see a new one.
    kit::AlertView::reset();

    // Rows from an earlier load stay after a logout; removing one asks for a login.
    logIn();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(threeEntries());
    logOut();
    const std::size_t sent = transport->count();
    // The gestures still work with nobody logged in; the request is what is held back.
    ASSERT_TRUE(removeRow(0));
    EXPECT_EQ(transport->count(), sent);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_EQ(listedIds(), (Ids{701, 702, 703}));
}

TEST_F(BlackListTest, FailuresEndTheRefreshingAndOnlyAMissingNetworkIsShown) {
    openWith(threeEntries());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The rows survive a refused reload, and the server's message goes to the banner.
    answer({{"error", "-8"}, {"msg", "查询失败"}});
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(bannerText(), "查询失败");
    EXPECT_EQ(listedIds(), (Ids{701, 702, 703}));
    // Without this the old message would still be on show when the next step expects none.
    kit::Banner::shared()->dismiss();

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // A cancelled request ends the refreshing without a message.
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(bannerText(), "");

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(bannerText(), "无可用网络");
}

TEST_F(BlackListTest, BackLeavesEditingAndDismisses) {
    openWith(threeEntries());
    // The swipe is left unconfirmed, which keeps the list in editing mode for the Back button to
    // end.
    ASSERT_TRUE(driver.swipeRow(screen->listView, 0, 0));
    ASSERT_TRUE(screen->listView->isEditing());
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    EXPECT_FALSE(screen->listView->isEditing());
    // Editing has ended already; the dismissal is given time to run before the opener is asked
    // what it presents.
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace black_list_view_controller_test
}  // namespace mw

/*
 * Drives the system message box through its controller and views, with a scripted transport in
 * place of the server and time moved by hand through advance(). A test shows the box, answers its
 * requests with JSON from the small builders, acts through the driver or by direct calls where
 * touches cannot do it, then checks the sent parameters, the record list, the banner and the edit
 * bar. Requests are numbered from 0 in sending order, which is how replies can be given out of
 * order. Tests call drain() after an action or a reply, before they count requests or read the
 * screen. The application, tab controller, HUD, banner and reachability are process-wide, so the
 * fixture resets them around each test.
 */
#include "messages/system_message_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/side_menu_controller.h"
#include "messages/message_box_cell.h"
#include "messages/sm_detail_view_controller.h"
#include "position_paged_box.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/re_login.h"
#include "user/user_info.h"

namespace mw {
namespace system_message_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// 2024-07-04 08:00 at GMT+8.
constexpr double kJuly4 = 1720051200000.0;
// Milliseconds, like kJuly4, so taking it away moves a message back one calendar day at the same
// hour.
constexpr double kDay = 86400000.0;

// Builds one row in the server's shape: the read state travels as text, 未读 or 已读, and the
// timestamp sits one level down, under "time" inside "time". The defaults let a test state just
// what it cares about.
Json message(int id, const std::string& title, bool unread, double time = kJuly4,
             const std::string& content = "本期回款已到账。") {
    return {{"id", id},
            {"title", title},
            {"read_status", unread ? "未读" : "已读"},
            {"time", {{"time", time}}},
            {"content", content}};
}

// Wraps rows as an accepted list reply. The rows sit under "page" inside "page", and totalNum is
// independent of how many rows are given, so three rows can still claim a total of 25.
Json page(const Json& rows, int total = 25) {
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", total}, {"page", {{"page", rows}}}};
}

// The three rows that most checks count on: 9101 and 9103 unread, 9102 read, each a day older than
// the one before. Changing an id, a read state or the order here breaks expectations throughout
// the tests.
Json firstPage() {
    return page(
        Json::array({message(9101, "回款到账通知", true), message(9102, "投标成功", false, kJuly4 - kDay),
                     message(9103, "平台公告", true, kJuly4 - 2 * kDay)}));
}

// "-1" is the code the box takes as success, despite its sign; the message becomes the banner text
// after a mark or a delete.
Json ok(const std::string& msg) {
    return {{"error", "-1"}, {"msg", msg}};
}

// A code other than "-1" makes the box treat the reply as a refusal and show msg in a banner. The
// HTTP status stays 200, so this takes a different path from transport->failLast().
Json refused(const std::string& msg) {
    return {{"error", "-8"}, {"msg", msg}};
}

// The box as the side menu opens it: in a navigation container of its own as
// the side-menu container's content.
class SystemMessageTest : public kit::testing::TestCase {
  protected:
    // The members, app and transport among them, are already built when this body runs. The user
    // id set here is the "id" parameter that the request checks expect, and a test that needs a
    // logged-out state clears userInfo afterwards.
    SystemMessageTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Runs while the members still exist, so the pending requests can be dropped before the screen
    // goes. Network availability is put back because several tests switch it off and the setting
    // would otherwise carry over into the next one.
    ~SystemMessageTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    // Leaves the box on screen with its first list request sent and unanswered. It may be called
    // again within a test: each call builds a new controller, navigation and window and replaces
    // the members, as the table-driven tests do for each case.
    void show() {
        screen = kit::make<SystemMessageViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
    }
    void showWith(const Json& reply) {
        show();
        respondLast(reply);
    }
    // Answers the newest request. When an action sends a follow-up, as an accepted delete does,
    // the newest request is that follow-up, so the earlier one needs respond() with its index.
    void respondLast(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    void respond(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // Returns the query without "_t" and "_s", so a test can compare the whole map and notice an
    // extra or absent parameter as well as a wrong value.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Needs at least one request to have been sent, since the index is the count less one.
    Params lastSent() const { return sent(transport->count() - 1); }

    // Finds the button by its current title, which changes between 编辑 and 取消, so the same helper
    // both enters and leaves edit mode.
    [[nodiscard]] bool tapEdit() {
        kit::testing::Driver bar(navigation->navigationBar());
        return bar.tapButton(screen->editBarButtonItem->title);
    }
    [[nodiscard]] bool tapRow(int row) { return driver.tapRow(screen->listView, row); }
    // Lays out the table before asking for the cell, and then the cell itself, so that its labels
    // and dot can be read. Returns null when there is no cell at that row or it is of another
    // class, hence the null checks in callers.
    std::shared_ptr<MessageBoxCell> cell(int row) {
        screen->listView->layoutIfNeeded();
        auto found =
            std::dynamic_pointer_cast<MessageBoxCell>(screen->listView->cellForRowAtIndexPath({0, row}));
        if (found) found->layoutIfNeeded();
        return found;
    }
    // Reads the controller's records rather than the table's cells, in list order, so duplicates,
    // gaps and wrong order all show up in one comparison.
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& record : screen->dataArrays) out.push_back(record->messageId);
        return out;
    }
    // Gives an empty string while the banner is hidden, so comparing with a text also proves that
    // the banner is visible.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    std::string imageOf(const std::shared_ptr<kit::Button>& button) const {
        auto image = button->backgroundImageForState(kit::ControlState::Normal);
        return image ? image->name() : "";
    }
    // The edit bar counts as shown when it has a superview; its frame and hidden flag are not
    // looked at.
    bool barShown() const { return screen->bottomView->superview() != nullptr; }
    // Answers the box's requests until it asks nothing more.
    void serve(testing::PositionPagedBox& box) {
        while (box.answerOut(*transport) > 0) drain();
    }

    // Declared first, so it is set before the other members are built and undone after they are
    // destroyed. The expected "07-03" depends on it: dates are formatted in the device's zone.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    // Declared before the app and the screens, so it outlives the fixture's own references to
    // them.
    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<SystemMessageViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

// ---- Loading

TEST_F(SystemMessageTest, TheFirstPageIsAskedForAndShownRowByRow) {
    // The request is inspected before any reply, because the HUD with its loading label is up only
    // while the request runs.
    show();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "81"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "系统消息");
    EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
    EXPECT_FALSE(barShown());

    respondLast(firstPage());
    EXPECT_FALSE(driver.hud().shown);
    // Comes from totalNum in the reply, not from the three rows held.
    EXPECT_EQ(screen->total, 25);
    ASSERT_EQ(screen->listView->numberOfRowsInSection(0), 3);
    auto second = cell(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->reuseIdentifier(), "settingCell");
    EXPECT_EQ(second->titleName->text(), "投标成功");
    // The second row's time is kJuly4 less one day, 2024-07-03 08:00 at GMT+8, and the cell shows
    // month and day without the year.
    EXPECT_EQ(second->timeLabel->text(), "07-03");
    EXPECT_EQ(second->contentLabel->text(), "本期回款已到账。");
    EXPECT_TRUE(second->statusV->hidden);
    EXPECT_FALSE(cell(0)->statusV->hidden);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 70);
}

// An answered page uses up its number even when it holds no rows. Here page 2 brings one row, page
// 3 is empty and raises the text banner, and the next pull asks for page 4 rather than 3 again.
TEST_F(SystemMessageTest, PagesAppendAndAnEmptyPageSaysSoAndKeepsItsNumber) {
    showWith(firstPage());
    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    EXPECT_EQ(lastSent()["currPage"], "2");
    respondLast(page(Json::array({message(9111, "充值成功", false)})));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9101, 9102, 9103, 9111}));

    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    respondLast(page(Json::array()));
    EXPECT_EQ(bannerText(), "没有更多数据");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(ids().size(), 4u);
    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    EXPECT_EQ(lastSent()["currPage"], "4");
}

// The page number moves on only with an accepted reply. After a refusal, a timeout and an attempt
// made offline the box still asks for page 2, so no page is skipped; the last pull proves it by
// appending 9111 straight after 9103.
TEST_F(SystemMessageTest, APullUpThatBroughtNothingAsksItsPageAgain) {
    struct Case {
        const char* name;
        bool offline;
        std::function<void()> outcome;
        const char* banner;
    };
    const std::vector<Case> cases{
        {"refused", false, [this] { respondLast(refused("系统繁忙")); }, "系统繁忙"},
        {"failed", false,
         [this] {
             transport->failLast(kit::Error::timedOut());
             drain();
         },
         "网络异常"},
        {"offline", true, [] {}, "无可用网络"},
    };
    showWith(firstPage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Reachability::setNetworkAvailable(!c.offline);
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.loadMore(screen->listView));
        drain();
        // Offline, the pull is accepted by the table but stops before the transport, so the count
        // stays the same and there is no request to inspect.
        ASSERT_EQ(transport->count(), before + (c.offline ? 0 : 1));
        if (!c.offline) {
            EXPECT_EQ(lastSent()["currPage"], "2");
        }
        c.outcome();
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_EQ(ids().size(), 3u);
        // Clears the banner so that the next case cannot pass on the text left by this one.
        kit::Banner::shared()->dismiss();
    }
    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    EXPECT_EQ(lastSent()["currPage"], "2");
    respondLast(page(Json::array({message(9111, "充值成功", false)})));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9101, 9102, 9103, 9111}));
}

// Two refreshes are in flight at once and both are answered with the same three rows. The list
// must end with three ids and not six, so page 1 replaces what is held instead of being appended
// to it.
TEST_F(SystemMessageTest, PullingDownTwiceLeavesOneCopyOfPageOne) {
    showWith(firstPage());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    // The HUD keeps a second pull away while the first runs: the notification's road.
    screen->headerRereshing();
    drain();
    const std::size_t sentCount = transport->count();
    ASSERT_EQ(sentCount, 3u);
    EXPECT_EQ(sent(1)["currPage"], "1");
    EXPECT_EQ(sent(2)["currPage"], "1");
    respond(1, firstPage());
    respond(2, firstPage());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9101, 9102, 9103}));
}

TEST_F(SystemMessageTest, WithoutAUserNothingIsSentAndTheReLoginPromptShows) {
    // Logged out once the box shows (a prompt raised before the window has a
    // root would wait for one and outlive the test).
    showWith(firstPage());
    // This local hides the fixture's sent() for the rest of the test.
    const std::size_t sent = transport->count();
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(transport->count(), sent);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

// Goes through four outcomes of a refresh: cancelled, timed out, refused and offline. The
// cancelled one comes first, while no earlier banner is up, because it has to stay silent. The
// rows are counted once at the end, so a loss in any of the four would show there.
TEST_F(SystemMessageTest, FailuresShowTheirBannerAndChangeNoRows) {
    showWith(firstPage());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_FALSE(driver.hud().shown);

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    respondLast(refused("查询失败"));
    EXPECT_EQ(bannerText(), "查询失败");

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(ids().size(), 3u);
}

// Bad replies read as the empty case.
TEST_F(SystemMessageTest, BadRepliesNeverCrashAndReadAsEmpty) {
    // ids holds the records expected after the reply; an empty list means that the whole reply
    // reads as no rows.
    struct Case {
        const char* name;
        Json reply;
        std::vector<std::int64_t> ids;
    };
    // Entries that are not objects are dropped, while an object with an unusable id is kept: the
    // last case turns the text "9201" into 9201 and a null id into 0, giving three records.
    const std::vector<Case> cases{
        {"page missing", {{"error", "-1"}, {"totalNum", 3}}, {}},
        {"page null", {{"error", "-1"}, {"page", nullptr}}, {}},
        {"page text", {{"error", "-1"}, {"page", "x"}}, {}},
        {"rows not an array", {{"error", "-1"}, {"page", {{"page", {{"a", 1}}}}}}, {}},
        {"row not an object", page(Json::array({1, "x", nullptr})), {}},
        {"id as text and number",
         page(Json::array({{{"id", "9201"}, {"title", "a"}}, {{"id", 9202}}, {{"id", nullptr}}})),
         {9201, 9202, 0}},
    };
    for (const Case& each : cases) {
        showWith(each.reply);
        EXPECT_EQ(ids(), each.ids) << each.name;
        // The kept rows carry neither a time nor a read state. They must show an empty date, not
        // one worked out from zero, and no dot, so an absent state does not count as unread.
        for (int row = 0; row < static_cast<int>(each.ids.size()); ++row) {
            auto shown = cell(row);
            ASSERT_NE(shown, nullptr) << each.name;
            EXPECT_EQ(shown->timeLabel->text(), "") << each.name;
            EXPECT_TRUE(shown->statusV->hidden) << each.name;
        }
        transport->abandonPending();
    }
}

// ---- Opening

TEST_F(SystemMessageTest, ATapOpensTheDetailAtItsPositionAndHidesTheDot) {
    // Row 2 is used because 9103 is unread, so the dot has something to lose. The record and the
    // cell turn to read locally, without waiting for a reply.
    showWith(firstPage());
    ASSERT_FALSE(cell(2)->statusV->hidden);
    ASSERT_TRUE(tapRow(2));
    // The push has to finish before the detail is looked up as the top controller.
    advance(kit::ViewController::transitionDuration);
    auto detail = std::dynamic_pointer_cast<SMDetailViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // The detail gets a position counted from 1, so row 2 becomes 3.
    EXPECT_EQ(detail->index, 3);
    EXPECT_EQ(screen->dataArrays[2]->status, "已读");
    EXPECT_TRUE(cell(2)->statusV->hidden);
    EXPECT_TRUE(screen->listView->indexPathsForSelectedRows().empty());
    // Opening sends nothing of its own: the server marks what the detail serves.
    for (std::size_t i = 0; i < transport->count(); ++i) EXPECT_NE(sent(i)["OPT"], "85");

    const std::size_t before = transport->count();
    // Posting this notification makes the box load page 1 again; the count taken just before shows
    // that exactly one request results.
    kit::NotificationCenter::defaultCenter().post("SystemMegSuccess", detail);
    drain();
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent()["OPT"], "81");
    EXPECT_EQ(lastSent()["currPage"], "1");
}

// ---- Edit mode

TEST_F(SystemMessageTest, EditModeFollowsTheChoiceOfRows) {
    showWith(firstPage());
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    EXPECT_TRUE(screen->editStatus);
    EXPECT_EQ(screen->editBarButtonItem->title, "取消");
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(screen->listView->isEditing());
    // While editing, the table is 40 shorter than the view, and time is moved on first so that the
    // animated change is over when the height is read.
    EXPECT_EQ(screen->listView->frame().height(), screen->view()->bounds().height() - 40);
    EXPECT_FALSE(screen->markBtn->isEnabled());
    EXPECT_FALSE(screen->deleteBtn->isEnabled());

    // One tap on a row with the state expected after it: selectAll for the select-all flag, chosen
    // for whether at least one row is still selected. Tapping a selected row again deselects it.
    // After rows 0, 1 and 2 the flag is on; dropping row 1 clears it, but the buttons stay enabled
    // until row 2, the last one chosen, goes too.
    struct Step {
        int row;
        bool selectAll;
        bool chosen;
    };
    // Choosing every row turns select-all on; any deselection turns it off.
    const std::vector<Step> steps{{0, false, true}, {1, false, true}, {2, true, true},
                                  {1, false, true}, {0, false, true}, {2, false, false}};
    for (const Step& step : steps) {
        ASSERT_TRUE(tapRow(step.row));
        EXPECT_EQ(screen->selectNum, step.selectAll) << step.row;
        EXPECT_EQ(imageOf(screen->selectBtn), step.selectAll ? "selected" : "Not_selected") << step.row;
        EXPECT_EQ(screen->markBtn->isEnabled(), step.chosen);
        EXPECT_EQ(imageOf(screen->deleteBtn), step.chosen ? "delete_img_selete" : "delete_img");
    }

    ASSERT_TRUE(driver.tap(screen->selectBtn));
    EXPECT_TRUE(screen->selectNum);
    EXPECT_EQ(screen->listView->indexPathsForSelectedRows().size(), 3u);
    // Select-all is also written into each record as the text "1", besides the table's own
    // selection. Leaving edit mode must set it back to "0", which is checked further down.
    for (const auto& record : screen->dataArrays) EXPECT_EQ(record->selectall, "1");
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    EXPECT_FALSE(screen->selectNum);
    EXPECT_TRUE(screen->listView->indexPathsForSelectedRows().empty());
    EXPECT_FALSE(screen->deleteBtn->isEnabled());

    // Re-entering after select-all was on starts with it off.
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
    EXPECT_FALSE(screen->listView->isEditing());
    for (const auto& record : screen->dataArrays) EXPECT_EQ(record->selectall, "0");
    ASSERT_TRUE(tapEdit());
    EXPECT_FALSE(screen->selectNum);
    EXPECT_EQ(imageOf(screen->selectBtn), "Not_selected");
}

// Marking as read goes out as OPT 85 with a status of "0", marking as unread as OPT 86 without
// one. The rows are tapped as 2 then 0, yet the ids go out as 9101,9103.
TEST_F(SystemMessageTest, MarkingSendsTheChosenIdsAndReloadsPageOneLater) {
    showWith(firstPage());
    ASSERT_TRUE(tapEdit());
    ASSERT_TRUE(tapRow(2));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(screen->markBtn));
    ASSERT_NE(kit::ActionSheet::topSheet(), nullptr);
    ASSERT_TRUE(driver.tapActionSheetButton("标记为已读"));
    drain();
    // In the table's order of selected rows.
    EXPECT_EQ(lastSent(),
              (Params{{"OPT", "85"}, {"body", ""}, {"id", "10086"}, {"ids", "9101,9103"}, {"status", "0"}}));
    const std::size_t afterMark = transport->count();
    // The reload is timed: nothing is sent after 1.4, and one request is there after 1.5. It does
    // not wait for the mark's reply, which is still outstanding at this point.
    advance(1.4);
    EXPECT_EQ(transport->count(), afterMark);
    advance(0.1);
    drain();
    ASSERT_EQ(transport->count(), afterMark + 1);
    EXPECT_EQ(lastSent()["OPT"], "81");
    EXPECT_EQ(lastSent()["currPage"], "1");

    // The mark's answer ends edit mode with its message.
    respond(afterMark - 1, ok("标记成功"));
    EXPECT_EQ(bannerText(), "标记成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_FALSE(screen->editStatus);
    EXPECT_FALSE(barShown());

    // Unread with select-all: every loaded row, no "status".
    ASSERT_TRUE(tapEdit());
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    ASSERT_TRUE(driver.tap(screen->markBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("标记为未读"));
    drain();
    EXPECT_EQ(lastSent(), (Params{{"OPT", "86"}, {"body", ""}, {"id", "10086"}, {"ids", "9101,9102,9103"}}));

    // Cancelling sends nothing.
    respondLast(ok("标记成功"));
    ASSERT_TRUE(tapEdit());
    const std::size_t count = transport->count();
    ASSERT_TRUE(driver.tap(screen->markBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("取消"));
    // Longer than the 1.5 reload delay, so both the earlier mark's reload and any request wrongly
    // sent by the cancelled sheet would be in the count.
    advance(2);
    drain();
    EXPECT_EQ(transport->count(), count + 1);  // only the unread mark's reload
}

TEST_F(SystemMessageTest, DeletingAsksFirstAndTakesTheRowsOut) {
    showWith(firstPage());
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    // Nothing chosen.
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    // The first tap selects everything and the second clears it, so edit mode is left with no row
    // chosen.
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    // The delete button is off with nothing chosen, so no tap sends it; the
    // action's own refusal is called directly.
    EXPECT_FALSE(driver.tap(screen->deleteBtn));
    screen->deleteClick();
    EXPECT_EQ(bannerText(), "请选择删除信息");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.topAlert(), nullptr);

    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(2));
    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "删除");
    EXPECT_EQ(alert->message, "确定要删除2信息吗？");
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    // Still just the first page's request. Cancelling also keeps the selection, as the next delete
    // covers the same two rows without tapping them again.
    EXPECT_EQ(transport->count(), 1u);

    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    EXPECT_EQ(lastSent(), (Params{{"OPT", "82"}, {"body", ""}, {"id", "10086"}, {"ids", "9101,9103"}}));
    // The rows leave the list as soon as the delete is sent, before any reply. The table stops
    // editing at the same moment, but the bar and the 取消 title stay until the server has answered.
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102}));
    EXPECT_FALSE(screen->listView->isEditing());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(screen->editBarButtonItem->title, "取消");

    respondLast(ok("删除成功"));
    EXPECT_EQ(bannerText(), "删除成功");
    EXPECT_FALSE(barShown());
    EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102}));
}

// With rows loaded, the alert gives their number and the delete lists each id. With none, the
// wording changes to 全部 and confirming sends nothing, so the server never gets a delete with an
// empty "ids".
TEST_F(SystemMessageTest, SelectAllDeletesEveryLoadedRowAndNeverSendsAnEmptyList) {
    showWith(firstPage());
    ASSERT_TRUE(tapEdit());
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    ASSERT_EQ(driver.topAlert()->message, "确定要删除3信息吗？");
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    EXPECT_EQ(lastSent()["ids"], "9101,9102,9103");
    EXPECT_TRUE(ids().empty());
    respondLast(ok("删除成功"));
    // Accepted: the box is read again from its first page.
    EXPECT_EQ(lastSent()["OPT"], "81");
    EXPECT_EQ(lastSent()["currPage"], "1");
    respondLast(page(Json::array(), 0));
    kit::Banner::shared()->dismiss();

    // Select-all over no rows: the alert asks about all, and nothing goes out.
    const std::size_t count = transport->count();
    ASSERT_TRUE(tapEdit());
    ASSERT_TRUE(driver.tap(screen->selectBtn));
    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, "确定要删除全部信息吗？");
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_TRUE(driver.tap(screen->markBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("标记为已读"));
    // Outlasts the 1.5 delay of a mark's reload, so the unchanged count shows that neither a mark
    // nor its reload was set off.
    advance(2);
    drain();
    EXPECT_EQ(transport->count(), count);
}

// A swipe works outside edit mode and asks no alert: the request goes out once the row's own
// delete button is confirmed, with that row's single id.
TEST_F(SystemMessageTest, ASwipeDeletesOneRowFromTheStart) {
    showWith(firstPage());
    ASSERT_TRUE(driver.swipeRow(screen->listView, 1));
    EXPECT_EQ(screen->listView->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(driver.confirmDelete(screen->listView));
    drain();
    EXPECT_EQ(lastSent(), (Params{{"OPT", "82"}, {"body", ""}, {"id", "10086"}, {"ids", "9102"}}));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9101, 9103}));
    respondLast(ok("删除成功"));
    EXPECT_EQ(bannerText(), "删除成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
}

// Since the row is taken out before the reply, a delete that did not go through leaves the list
// short. Reading page 1 again brings it back: 9101 is missing after the refusal and returns with
// the reload's reply.
TEST_F(SystemMessageTest, ARefusedOrFailedDeleteReloadsTheFirstPage) {
    showWith(firstPage());
    ASSERT_TRUE(driver.swipeRow(screen->listView, 0));
    ASSERT_TRUE(driver.confirmDelete(screen->listView));
    drain();
    respondLast(refused("删除失败"));
    EXPECT_EQ(bannerText(), "删除失败");
    EXPECT_EQ(lastSent()["OPT"], "81");
    EXPECT_EQ(lastSent()["currPage"], "1");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102, 9103}));
    respondLast(firstPage());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9101, 9102, 9103}));

    ASSERT_TRUE(driver.swipeRow(screen->listView, 0));
    ASSERT_TRUE(driver.confirmDelete(screen->listView));
    drain();
    transport->failLast(kit::Error::timedOut());
    drain();
    // A lost delete has its own wording, longer than the plain 网络异常 of a failed load.
    EXPECT_EQ(bannerText(), "网络异常，删除系统消息未完成，请重试");
    EXPECT_EQ(lastSent()["OPT"], "81");
    // Read back under no HUD: the next swipe may go at once.
    EXPECT_FALSE(driver.hud().shown);
    respondLast(firstPage());

    // Offline nothing is sent, so nothing is taken out.
    transport->abandonPending();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.swipeRow(screen->listView, 0));
    ASSERT_TRUE(driver.confirmDelete(screen->listView));
    drain();
    EXPECT_EQ(ids().size(), 3u);
    EXPECT_EQ(bannerText(), "无可用网络");
}

// The server pages the box by position, ten a page: once rows are deleted,
// the rows after them move up, and asking for the page after those held
// skipped as many (the first row deleted, 9111 never showed; every loaded row,
// ten). After an accepted delete the box reads its first page again.
TEST_F(SystemMessageTest, AfterADeleteAPullUpSkipsNoMessage) {
    // remove performs the deletion by one of the box's routes; shownAfterPullUp is the whole list
    // expected after the reload and one more page.
    struct Case {
        const char* name;
        std::function<void()> remove;
        std::vector<std::int64_t> shownAfterPullUp;
    };
    // The box starts with 9101 to 9128. Without 9101, page 1 is 9102 to 9111 and page 2 is 9112 to
    // 9121, hence 9102 to 9121. Without the first ten, 18 are left: 9111 to 9120, then a short
    // page of 9121 to 9128.
    const std::vector<Case> cases{
        {"the first row swiped away",
         [this] {
             ASSERT_TRUE(driver.swipeRow(screen->listView, 0)) << driver.lastRefusal();
             ASSERT_TRUE(driver.confirmDelete(screen->listView)) << driver.lastRefusal();
         },
         testing::idRange(9102, 9121)},
        {"the first row chosen and deleted",
         [this] {
             ASSERT_TRUE(tapEdit());
             advance(MessageListViewController::kEditAnimation);
             ASSERT_TRUE(tapRow(0)) << driver.lastRefusal();
             ASSERT_TRUE(driver.tap(screen->deleteBtn)) << driver.lastRefusal();
             ASSERT_TRUE(driver.tapAlertButton("确定"));
         },
         testing::idRange(9102, 9121)},
        {"全部 chosen and deleted",
         [this] {
             ASSERT_TRUE(tapEdit());
             advance(MessageListViewController::kEditAnimation);
             ASSERT_TRUE(driver.tap(screen->selectBtn)) << driver.lastRefusal();
             ASSERT_TRUE(driver.tap(screen->deleteBtn)) << driver.lastRefusal();
             ASSERT_NE(driver.topAlert(), nullptr);
             EXPECT_EQ(driver.topAlert()->message, "确定要删除10信息吗？");
             ASSERT_TRUE(driver.tapAlertButton("确定"));
         },
         testing::idRange(9111, 9128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->abandonPending();
        // A new box for each case, since deletes change what it holds. 81 and 82 are the OPT
        // values that the list and delete requests carry.
        testing::PositionPagedBox box("81", "82", "page", testing::idRange(9101, 9128));
        show();
        serve(box);
        ASSERT_EQ(ids(), testing::idRange(9101, 9110));
        c.remove();
        // A failed ASSERT inside the lambda returns from the lambda alone, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        drain();
        // Serves the delete and then the reload that its acceptance sets off.
        serve(box);
        EXPECT_FALSE(screen->editStatus);
        ASSERT_TRUE(driver.loadMore(screen->listView)) << driver.lastRefusal();
        drain();
        serve(box);
        EXPECT_EQ(ids(), c.shownAfterPullUp);
        kit::Banner::shared()->dismiss();
    }
}

// The indexes are 0 for the first page, 1 for page 2, 2 for the delete and 3 for the reload that
// follows the delete's answer. They are answered as 0, 2, 1, 3.
TEST_F(SystemMessageTest, RepliesOutOfOrderAreEachReadByTheirOwnRequest) {
    showWith(firstPage());
    // The HUD keeps touches away while a request runs; code overlaps them.
    screen->footerRereshing();
    screen->commitEditingStyle(*screen->listView, kit::TableViewCellEditingStyle::Delete, {0, 0});
    drain();
    ASSERT_EQ(transport->count(), 3u);
    // The delete's answer first: a banner, and page 1 asked again.
    respond(2, ok("删除成功"));
    EXPECT_EQ(bannerText(), "删除成功");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102, 9103}));
    ASSERT_EQ(transport->count(), 4u);
    EXPECT_EQ(lastSent()["currPage"], "1");
    // Then page 2, asked before the rows moved up: it belongs to the list the
    // reload replaces, and adds nothing.
    respond(1, page(Json::array({message(9111, "充值成功", false)})));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102, 9103}));
    // The reload's two rows replace the two already held, so the list stays at two ids instead of
    // growing to four.
    respond(3, page(Json::array({message(9102, "投标成功", false), message(9103, "平台公告", true)})));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9102, 9103}));
}

// One tap on the left bar item does both jobs: it ends edit mode at once, then swaps the
// container's content for the shared tab controller and opens the menu over it. The menu is
// checked after its animation time has passed.
TEST_F(SystemMessageTest, BackInEditModeLeavesItThenShowsTheMenuOverTheTabs) {
    showWith(firstPage());
    ASSERT_TRUE(tapEdit());
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    EXPECT_FALSE(screen->editStatus);
    EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
}

}  // namespace
}  // namespace system_message_view_controller_test
}  // namespace mw

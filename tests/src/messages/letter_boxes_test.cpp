/*
 * Runs the inbox, the outbox and the loan question box through shared scenarios: loading, paging,
 * opening, marking, deleting and reloading. A table of `Box` entries holds what differs between
 * them, such as operation codes, parameter names and reply keys, and many tests loop over it. The
 * fixture builds a fresh screen and window for each box, fixes the clock and time zone, and lets a
 * test answer requests one at a time. For paging after a delete, a simulated server that pages by
 * position answers instead, so the rows shown follow from what was really requested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "messages/borrowimg_questions_view_controller.h"
#include "messages/bq_detail_view_controller.h"
#include "messages/ib_ordinary_detail_view_controller.h"
#include "messages/in_box_view_controller.h"
#include "messages/message_box.h"
#include "messages/message_box_cell.h"
#include "messages/out_box_detail_view_controller.h"
#include "messages/out_box_view_controller.h"
#include "position_paged_box.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace letter_boxes_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// 2024-07-04 08:00 at GMT+8.
constexpr double kJuly4 = 1720051200000.0;

// Builds one letter row in the server's shape, where the time is an object holding milliseconds
// under a second `time` key. Unread letters are the ones whose cells show the status mark.
Json letter(int id, bool unread, const std::string& content = "下期回款预计月底到账。") {
    return {{"id", id},
            {"title", "回款咨询"},
            {"read_status", unread ? "未读" : "已读"},
            {"time", {{"time", kJuly4}}},
            {"content", content}};
}

// Builds one question row. `id` identifies the question and `bidId` the loan it concerns, and
// tests give them clearly different numbers so that a mix-up shows.
Json question(int id, int bidId, const Json& time) {
    Json row{{"id", id}, {"bidId", bidId}, {"name", "wu_qi"}, {"content", "借款人的月收入大概是多少？"}};
    // A discarded value stands for "leave the key out", which lets a caller tell a missing time
    // from an explicit null; null is written into the row as it is.
    if (!time.is_discarded()) row["time"] = time;
    return row;
}

Json ok(const std::string& msg) {
    return {{"error", "-1"}, {"msg", msg}};
}

// What tells the three boxes apart, as a person sees and the server hears it.
struct Box {
    // Used for failure traces, and also compared with "inbox" where the expected detail type
    // depends on the box.
    const char* name;
    std::function<std::shared_ptr<MessageListViewController>()> make;
    const char* title;
    const char* pageOperation;
    // The parameter that carries the user id in page requests only; the delete requests checked
    // below carry it as `id` for all the boxes.
    const char* userKey;
    // The reply key whose object holds the rows under `page`. The value "list" also serves as the
    // sign of the question box in the helpers below.
    const char* rowsKey;
    const char* deleteOperation;
    // Whether the box offers a button for marking letters as read; the others must leave that
    // pointer null.
    bool marks;
    // Whether deleting asks in an alert first. Without it the request goes out at the tap.
    bool confirms;
};

// The order matters: tests pick boxes by position, 0 for the inbox, 1 for the outbox and 2 for the
// questions. The vector is static, so the references and pointers that test cases keep to its
// entries stay valid.
const std::vector<Box>& boxes() {
    static const std::vector<Box> all{
        {"inbox", [] { return kit::make<InBoxViewController>(); }, "收件箱", "83", "id", "page", "84", true,
         true},
        {"outbox", [] { return kit::make<OutBoxViewController>(); }, "发件箱", "134", "user_id", "page",
         "148", false, true},
        {"questions", [] { return kit::make<BorrowimgQuestionsViewController>(); }, "借款提问", "140",
         "user_id", "list", "84", false, false},
    };
    return all;
}

// Wraps rows as the box expects them. `totalNum` stays 3 whatever is passed, even for an empty
// page.
Json pageOf(const Box& box, const Json& rows) {
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", 3}, {box.rowsKey, {{"page", rows}}}};
}

// The first and third letters are unread and the second is read, so tests that need an unread
// letter use row 0 or 2. Two of the questions share loan 2004, so the loan number cannot identify
// a row.
Json threeRows(const Box& box) {
    if (std::string(box.rowsKey) == "list") {
        return Json::array({question(9501, 2001, {{"time", kJuly4}}),
                            question(9502, 2004, {{"time", kJuly4}}),
                            question(9503, 2004, {{"time", kJuly4}})});
    }
    return Json::array({letter(9301, true), letter(9302, false), letter(9303, true)});
}

// A box as the mail hub pushes it onto its navigation container.
class LetterBoxTest : public testing::NetTestCase {
  protected:
    LetterBoxTest() {
        kit::Application::shared().reset();
        HUDManager::reset();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        // The constant is in milliseconds and the clock takes seconds, hence the division:
        // 1720051200000 becomes 1720051200. Relative times are measured from this moment.
        clock().set(kJuly4 / 1000);
    }
    ~LetterBoxTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
        HUDManager::reset();
    }

    // Replaces screen, hub, container and window together, so one test can go through several
    // boxes without carrying over rows or edit state. The window is visible before the push, and
    // the drain lets the first page request go out, leaving it unanswered.
    void show(const Box& box) {
        screen = box.make();
        hub = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(hub);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        drain();
    }
    // Relies on the page request being the newest one after show(), since only the last request is
    // answered.
    void showWith(const Box& box, const Json& reply) {
        show(box);
        respondLast(reply);
    }
    void respondLast(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Leaves out `_t` and `_s`, so that whole maps can be compared for any request, not just the
    // newest.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Needs at least one request: the index is unsigned, and with a count of zero the subtraction
    // would wrap round.
    Params lastSent() const { return sent(transport->count() - 1); }
    // Finds the button by its current title, 编辑 or 取消, so the same call both enters and leaves
    // editing. Callers then advance the clock past the edit animation.
    [[nodiscard]] bool tapEdit() {
        kit::testing::Driver bar(navigation->navigationBar());
        return bar.tapButton(screen->editBarButtonItem->title);
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    std::string imageOf(const std::shared_ptr<kit::Button>& button) const {
        auto image = button->backgroundImageForState(kit::ControlState::Normal);
        return image ? image->name() : "";
    }
    // Lists the loaded records in their order, not the visible cells, so rows scrolled out of view
    // count too.
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& record : screen->dataArrays) out.push_back(record->messageId);
        return out;
    }
    // Answers the box's requests until it asks nothing more.
    void serve(testing::PositionPagedBox& server) {
        while (server.answerOut(*transport) > 0) drain();
    }
    // Lays out the table first so that its cells exist, then the cell so that its labels are up to
    // date. Gives null if the row has no cell or one of another type.
    std::shared_ptr<MessageBoxCell> cell(int row) {
        screen->listView->layoutIfNeeded();
        auto found =
            std::dynamic_pointer_cast<MessageBoxCell>(screen->listView->cellForRowAtIndexPath({0, row}));
        if (found) found->layoutIfNeeded();
        return found;
    }

    // Held for the fixture's whole life, so clock times in the expectations do not depend on the
    // machine's zone. A test may nest another zone inside it.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<MessageListViewController> screen;
    std::shared_ptr<kit::ViewController> hub;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(LetterBoxTest, EachBoxLoadsItsOwnPageQuietlyUnderItsBlueBar) {
    for (const Box& box : boxes()) {
        SCOPED_TRACE(box.name);
        show(box);
        // The whole map is compared: the boxes differ in operation code and in the name of the
        // user parameter, and each starts at page 1.
        EXPECT_EQ(
            lastSent(),
            (Params{{"OPT", box.pageOperation}, {"body", ""}, {box.userKey, "10086"}, {"currPage", "1"}}));
        EXPECT_FALSE(driver.hud().shown);
        const auto& bar = navigation->navigationBar();
        EXPECT_EQ(bar->displayedTitle(), box.title);
        EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
        EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
        EXPECT_EQ(screen->markBtn != nullptr, box.marks);
        EXPECT_EQ(imageOf(screen->selectBtn), "checkbox2_unchecked");
        EXPECT_TRUE(screen->deleteBtn->isEnabled());

        respondLast(pageOf(box, threeRows(box)));
        EXPECT_EQ(screen->dataArrays.size(), 3u);
        const double height = screen->listView->rectForRowAtIndexPath({0, 0}).height();
        EXPECT_EQ(height, std::string(box.rowsKey) == "list" ? 80 : 70);

        // An empty page says nothing.
        ASSERT_TRUE(driver.loadMore(screen->listView));
        drain();
        EXPECT_EQ(lastSent()["currPage"], "2");
        // An empty second page must leave the three loaded rows in place rather than be taken as a
        // new list.
        respondLast(pageOf(box, Json::array()));
        EXPECT_EQ(bannerText(), "");
        EXPECT_EQ(screen->dataArrays.size(), 3u);

        // A failed transfer shows nothing; no network says so.
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        drain();
        // Left unreported here, in contrast to the missing network tried next: for a failed
        // transfer the banner must stay empty.
        transport->failLast(kit::Error::timedOut());
        drain();
        EXPECT_EQ(bannerText(), "");
        kit::Reachability::setNetworkAvailable(false);
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        drain();
        EXPECT_EQ(bannerText(), "无可用网络");
        kit::Reachability::setNetworkAvailable(true);
        // Cleared by hand because the next box in the loop expects an empty banner after its own
        // empty page.
        kit::Banner::shared()->dismiss();

        // Back pops to the hub; no row can be swiped away.
        EXPECT_FALSE(driver.swipeRow(screen->listView, 0));
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        advance(1);
        EXPECT_EQ(navigation->topViewController(), hub);
    }
}

TEST_F(LetterBoxTest, QuestionRowsShowTheLoanAndARelativeTime) {
    const Box& box = boxes()[2];
    // One good row and three flawed ones: a null time, no time at all, and values of the wrong
    // type. The good one was sent an hour before the fixed clock, 08:00 less 3600000 ms, so it
    // reads 07:00.
    const Json rows = Json::array({question(9501, 2001, {{"time", kJuly4 - 3600000.0}}),
                                   question(9502, 2004, nullptr),
                                   question(9503, 2004, Json::value_t::discarded),
                                   {{"id", 9504}, {"bidId", "x"}, {"time", {{"time", "soon"}}}}});
    showWith(box, pageOf(box, rows));
    // Flawed rows are kept, not dropped: the server's positions and the rows on screen must go on
    // matching.
    ASSERT_EQ(ids(), (std::vector<std::int64_t>{9501, 9502, 9503, 9504}));
    EXPECT_EQ(cell(0)->titleName->text(), "关联标编号:2001");
    EXPECT_EQ(cell(0)->timeLabel->text(), "07:00");
    EXPECT_EQ(screen->dataArrays[0]->senderName, "wu_qi");
    for (int row : {1, 2, 3}) EXPECT_EQ(cell(row)->timeLabel->text(), "") << row;
    // A loan number that is not a number reads as 0, and the row is shown all the same.
    EXPECT_EQ(cell(3)->titleName->text(), "关联标编号:0");
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(cell(row)->statusV->hidden) << row;

    // Replies without the list read as empty.
    for (const Json& bad : {Json{{"error", "-1"}}, Json{{"error", "-1"}, {"list", nullptr}},
                            Json{{"error", "-1"}, {"list", {{"page", "x"}}}}}) {
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        drain();
        // A malformed list counts as a list without rows, so the rows loaded before are cleared
        // instead of staying on screen as if current.
        respondLast(bad);
        EXPECT_TRUE(screen->dataArrays.empty()) << bad.dump();
    }
}

TEST_F(LetterBoxTest, TimeDownCountsWholeDaysFromNow) {
    // Now: 2024-07-04 08:00:00 at GMT+8.
    struct Case {
        const char* sent;
        const char* shown;
    };
    // The age is counted in whole 24-hour spans, not calendar dates. Under one span shows the
    // clock time, one span shows 昨天, and more shows month and day: 23 hours gives 09:00 though the
    // date was yesterday, 30 hours gives 昨天, 50 hours gives 07-02. Times ahead follow the same
    // scale, 7 h 20 min giving 15:20 and 50 hours the date. Text that does not parse comes back
    // unchanged.
    const std::vector<Case> cases{
        {"2024-07-03 09:00:00", "09:00"},  // 23 hours ago, yesterday's date
        {"2024-07-03 08:00:01", "08:00"},  // just under a day
        {"2024-07-03 08:00:00", "昨天"},   // a whole day
        {"2024-07-03 02:00:00", "昨天"},   // 30 hours
        {"2024-07-02 08:00:01", "昨天"},   // just under two days
        {"2024-07-02 06:00:00", "07-02"},  // 50 hours
        {"2024-07-04 15:20:00", "15:20"},  // later today, on the 24-hour clock
        {"2024-07-06 10:00:00", "07-06"},  // days ahead
        {"not a time at all", "not a time at all"},
    };
    for (const Case& each : cases) EXPECT_EQ(MessageBox::timeDown(each.sent), each.shown) << each.sent;

    // In another zone the same moment reads that zone's clock.
    kit::ScopedDeviceTimeZone utc{kit::TimeZone::fixed(0)};
    // The fixed moment is 2024-07-04 00:00 in UTC, so this string is 23 hours old and shows its
    // clock time. Read at GMT+8 it would be 31 hours old and show 昨天.
    EXPECT_EQ(MessageBox::timeDown("2024-07-03 01:00:00"), "01:00");
    EXPECT_EQ(MessageBox::timeDown("2024-07-02 00:00:01"), "昨天");
    // Exactly 48 hours makes two whole spans, where the line above, one second younger, still has
    // one.
    EXPECT_EQ(MessageBox::timeDown("2024-07-02 00:00:00"), "07-02");
}

TEST_F(LetterBoxTest, OpeningALetterMarksItAndPushesItsDetailByPosition) {
    for (const Box& box : {boxes()[0], boxes()[1]}) {
        SCOPED_TRACE(box.name);
        showWith(box, pageOf(box, threeRows(box)));
        // Row 2 holds letter 9303, which is unread, so its status mark has to be visible before
        // the tap.
        ASSERT_FALSE(cell(2)->statusV->hidden);
        ASSERT_TRUE(driver.tapRow(screen->listView, 2));
        advance(1);
        auto detail = std::dynamic_pointer_cast<SMDetailViewController>(navigation->topViewController());
        ASSERT_NE(detail, nullptr);
        // Letters are opened by their place in the box, counted from 1, so row 2 becomes 3. The
        // question box passes an id instead.
        EXPECT_EQ(detail->index, 3);
        // Both details are of the common letter type, but only the inbox may open the ordinary
        // inbox detail; the cast must succeed there and fail for the outbox.
        EXPECT_EQ(std::string(box.name) == "inbox",
                  std::dynamic_pointer_cast<IBOrdinaryDetailViewController>(detail) != nullptr);
        // No reply has been given to the marking request, so the record turns read as soon as it
        // is opened, without waiting for the server.
        EXPECT_EQ(screen->dataArrays[2]->status, "已读");
        bool marked = false;
        // The marking request need not be the newest one once the detail is open, so the requests
        // are searched by operation code.
        for (std::size_t i = 0; i < transport->count(); ++i) {
            Params params = sent(i);
            if (params["OPT"] == "85")
                marked = params == Params{{"OPT", "85"}, {"body", ""}, {"id", "10086"}, {"ids", "9303"}};
        }
        EXPECT_TRUE(marked);
        transport->abandonPending();
    }
}

TEST_F(LetterBoxTest, OpeningAQuestionPushesItsDetailByIdAndSendsNothing) {
    const Box& box = boxes()[2];
    showWith(box, pageOf(box, threeRows(box)));
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tapRow(screen->listView, 1));
    auto detail = std::dynamic_pointer_cast<BQDetailViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // Despite the field's name this is the question's own id: row 1 has id 9502 and loan 2004.
    EXPECT_EQ(detail->bidId, 9502);
    // Only the detail's own load goes out.
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent()["OPT"], "141");
}

TEST_F(LetterBoxTest, TheInboxMarksWithoutStatusAndReloadsASecondLater) {
    const Box& box = boxes()[0];
    showWith(box, pageOf(box, threeRows(box)));
    // Rows are chosen only in edit mode; outside it a tap on a row opens the letter.
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    ASSERT_TRUE(driver.tapRow(screen->listView, 0));
    // One chosen row is enough to switch both action buttons to their active images.
    EXPECT_EQ(imageOf(screen->markBtn), "mark_img_selete");
    EXPECT_EQ(imageOf(screen->deleteBtn), "delete_img_selete");
    ASSERT_TRUE(driver.tapRow(screen->listView, 2));
    ASSERT_TRUE(driver.tap(screen->markBtn));
    ASSERT_TRUE(driver.tapActionSheetButton("标记为已读"));
    drain();
    // The chosen ids travel as one comma-separated value. Row 1 was not chosen, so 9302 is
    // missing.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "85"}, {"body", ""}, {"id", "10086"}, {"ids", "9301,9303"}}));
    const std::size_t marked = transport->count();
    // The reload runs on a timer and not on the reply, which is never given here: nothing goes out
    // at 0.9 s, and one request for page 1 goes out at 1 s.
    advance(0.9);
    EXPECT_EQ(transport->count(), marked);
    advance(0.1);
    ASSERT_EQ(transport->count(), marked + 1);
    EXPECT_EQ(lastSent()["OPT"], "83");
    EXPECT_EQ(lastSent()["currPage"], "1");
}

TEST_F(LetterBoxTest, SelectAllFreezesTheTableAndDeletesEveryLoadedLetter) {
    struct Case {
        const Box& box;
        Params expected;
        const char* banner;
    };
    // Both boxes get the same reply text below, yet the outbox must show its own wording. The ids
    // are those of all the loaded rows, although none was tapped.
    const std::vector<Case> cases{
        {boxes()[0], {{"OPT", "84"}, {"body", ""}, {"id", "10086"}, {"ids", "9301,9302,9303"}}, "已删除"},
        {boxes()[1],
         {{"OPT", "148"}, {"body", ""}, {"id", "10086"}, {"ids", "9301,9302,9303"}},
         "删除成功！"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.box.name);
        showWith(each.box, pageOf(each.box, threeRows(each.box)));
        ASSERT_TRUE(tapEdit());
        advance(0.3);
        ASSERT_TRUE(driver.tap(screen->selectBtn));
        EXPECT_EQ(imageOf(screen->selectBtn), "checkbox2_checked");
        // Selecting all is recorded in the records and not as table selections. The table is
        // frozen meanwhile, so single rows cannot be switched and drift away from that state.
        EXPECT_FALSE(screen->listView->userInteractionEnabled);
        EXPECT_TRUE(screen->listView->indexPathsForSelectedRows().empty());
        EXPECT_FALSE(driver.tapRow(screen->listView, 0));
        for (const auto& record : screen->dataArrays) EXPECT_EQ(record->selectall, "1");

        ASSERT_TRUE(driver.tap(screen->deleteBtn));
        ASSERT_NE(driver.topAlert(), nullptr);
        EXPECT_EQ(driver.topAlert()->message, "确定要删除全部信息吗？");
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
        EXPECT_EQ(lastSent(), each.expected);
        // Checked before the delete is answered: the table can be used again and the rows are gone
        // as soon as the request is sent.
        EXPECT_TRUE(screen->listView->userInteractionEnabled);
        EXPECT_TRUE(screen->dataArrays.empty());
        respondLast(ok("已删除"));
        EXPECT_EQ(bannerText(), each.banner);
        EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
        // Dismissed so that the next box's banner check cannot be met by this one.
        kit::Banner::shared()->dismiss();
    }
}

TEST_F(LetterBoxTest, TheQuestionBoxDeletesAtTheFirstTap) {
    const Box& box = boxes()[2];
    showWith(box, pageOf(box, threeRows(box)));
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    // Nothing chosen: nothing sent, the bar stays.
    const std::size_t before = transport->count();
    // The question box asks no confirmation, so an empty choice must be stopped at the button
    // itself, with neither a request nor an alert, and editing goes on.
    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    drain();
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_EQ(screen->editBarButtonItem->title, "取消");

    // Leaves editing and enters it again, then chooses a row, to see that the tap without a choice
    // did not block a later delete.
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    ASSERT_TRUE(tapEdit());
    advance(0.3);
    ASSERT_TRUE(driver.tapRow(screen->listView, 1));
    ASSERT_TRUE(driver.tap(screen->deleteBtn));
    drain();
    EXPECT_EQ(driver.topAlert(), nullptr);
    // The id sent is the question's, 9502, not the loan's. The parameter is `id` here, although
    // this box loads its pages with `user_id`.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "84"}, {"body", ""}, {"id", "10086"}, {"ids", "9502"}}));
    // The row disappears before the server has answered.
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{9501, 9503}));
    // A refused delete reloads page 1, so the row comes back.
    respondLast({{"error", "-8"}, {"msg", "删除失败"}});
    EXPECT_EQ(bannerText(), "删除失败");
    EXPECT_EQ(lastSent()["OPT"], "140");
}

// The server pages each box by position, ten a page: the rows after those
// deleted move up, and the page after those held skipped as many (one letter
// for the first row, ten for every loaded one). After an accepted delete each
// box reads its first page again.
TEST_F(LetterBoxTest, AfterADeleteAPullUpSkipsNoLetter) {
    struct Case {
        const Box& box;
        // 全部 rather than the first row.
        bool everyLoadedRow;
        // With ten a page and letters 9301 to 9324, deleting the first makes page 1 run from 9302
        // to 9311 and page 2 from 9312 to 9321. Deleting ten gives 9311 to 9320, then the
        // remaining four up to 9324. Asking for page 2 while still holding only 9302 to 9310 would
        // miss 9311.
        std::vector<std::int64_t> shownAfterPullUp;
    };
    const std::vector<Case> cases{
        {boxes()[0], false, testing::idRange(9302, 9321)}, {boxes()[1], false, testing::idRange(9302, 9321)},
        {boxes()[2], false, testing::idRange(9302, 9321)}, {boxes()[0], true, testing::idRange(9311, 9324)},
        {boxes()[1], true, testing::idRange(9311, 9324)},  {boxes()[2], true, testing::idRange(9311, 9324)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box.name) + (c.everyLoadedRow ? ", 全部" : ", the first row"));
        // Clears requests left by the previous box, so the new server answers only what this case
        // sends.
        transport->abandonPending();
        testing::PositionPagedBox server(c.box.pageOperation, c.box.deleteOperation, c.box.rowsKey,
                                         testing::idRange(9301, 9324));
        show(c.box);
        serve(server);
        // Confirms the starting point: one full page is loaded, so "every loaded row" means ten of
        // the 24 letters.
        ASSERT_EQ(ids(), testing::idRange(9301, 9310));
        ASSERT_TRUE(tapEdit());
        advance(MessageListViewController::kEditAnimation);
        if (c.everyLoadedRow) {
            ASSERT_TRUE(driver.tap(screen->selectBtn)) << driver.lastRefusal();
        } else {
            ASSERT_TRUE(driver.tapRow(screen->listView, 0)) << driver.lastRefusal();
        }
        ASSERT_TRUE(driver.tap(screen->deleteBtn)) << driver.lastRefusal();
        // Pressed only for boxes that ask; the question box has already sent its delete by now.
        if (c.box.confirms) {
            ASSERT_TRUE(driver.tapAlertButton("确定"));
        }
        drain();
        // Keeps answering until nothing is outstanding, which covers the delete and the reading of
        // page 1 that follows it. Pulling up earlier would meet a list not yet renewed.
        serve(server);
        EXPECT_EQ(screen->editBarButtonItem->title, "编辑");
        ASSERT_TRUE(driver.loadMore(screen->listView)) << driver.lastRefusal();
        drain();
        serve(server);
        EXPECT_EQ(ids(), c.shownAfterPullUp);
        kit::Banner::shared()->dismiss();
    }
}

TEST_F(LetterBoxTest, ADetailsSuccessReloadsItsBoxOnly) {
    // Each box listens for a notification name of its own, posted when a detail has succeeded.
    const std::vector<std::pair<const Box*, const char*>> cases{{&boxes()[0], "InBoxMegSuccess"},
                                                                {&boxes()[1], "OutMegSuccess"},
                                                                {&boxes()[2], "QuestionBoxMegSuccess"}};
    for (const auto& [box, notification] : cases) {
        SCOPED_TRACE(box->name);
        showWith(*box, pageOf(*box, threeRows(*box)));
        const std::size_t before = transport->count();
        // A name belonging to none of these boxes comes first and must cause no request, which
        // shows that the reload below is due to the box's own name.
        kit::NotificationCenter::defaultCenter().post("SystemMegSuccess", nullptr);
        drain();
        EXPECT_EQ(transport->count(), before);
        kit::NotificationCenter::defaultCenter().post(notification, nullptr);
        drain();
        // Exactly one request may follow, so the box must not react twice to a single
        // notification.
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(lastSent()["OPT"], box->pageOperation);
        transport->abandonPending();
    }
}

}  // namespace
}  // namespace letter_boxes_test
}  // namespace mw

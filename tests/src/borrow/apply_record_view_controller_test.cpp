/*
 * Checks how a list item is read into an ApplyRecord, and then how the records screen loads,
 * draws, refreshes and opens those records. The parsing test needs just a fixed time zone; the
 * others share a fixture with a scripted transport, a navigation stack and a user. open() pushes
 * the screen and sends the first request, answerLast() plays a reply, and shown() turns the drawn
 * rows into strings to compare. Replies and the clock are moved separately, by the transport and
 * by advance(), so a test can decide whether the answer or the timed reload comes first.
 */
#include "borrow/apply_record_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/apply_record.h"
#include "borrow/apply_record_cell.h"
#include "borrow/apply_record_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/refresh_header.h"
#include "screen/re_login.h"
#include "user/user_info.h"

namespace mw {
namespace apply_record_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Screen = ApplyRecordViewController;

// 2024-07-02 08:00 in GMT+8.
constexpr const char* kJuly2 = "1719878400000";

// The items are pasted in unchecked, so callers supply the commas between records. The error of -1
// marks the reply as accepted.
std::string recordsReply(const std::string& items) {
    return R"({"error": "-1", "msg": "", "list": [)" + items + "]}";
}

// The id and amount go in as raw JSON: 5000 is a number, and the same digits passed with quotes
// are text. Both forms occur below and must give the same kind of row. The milliseconds sit inside
// a nested time object, as in the details reply.
std::string record(const std::string& id, const std::string& amount, int status,
                   const std::string& millis = kJuly2) {
    return R"({"id": )" + id + R"(, "amount": )" + amount + R"(, "time": {"time": )" + millis +
           R"(}, "status": )" + std::to_string(status) + R"(, "reason": "装修", "audit_time": null})";
}

// ---- The record

TEST(ApplyRecordTest, ReadsEachMemberAndTakesBadOnesAsEmpty) {
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    // One item and what each member must become. Only the audit time can be absent; the other
    // members fall back to zero or empty text.
    struct Case {
        const char* item;
        std::int64_t rowId;
        double amount;
        const char* time;
        std::int64_t status;
        const char* reason;
        std::optional<std::string> auditTime;
    };
    // The first item gives its numbers as text, and \"5000\" must equal 5000. The next two hold
    // the same id and amount as numbers and as text, and must read alike. The last two mix
    // missing, null and wrongly typed members: an array as amount gives 0, while a number as
    // reason is kept as the text 12.
    const std::vector<Case> cases = {
        {R"({"id": "57", "amount": "5000", "time": {"time": 1719878400000}, "status": "1", "reason": "周转",
             "audit_time": {"time": 1719964800000}})",
         57, 5000, "2024-07-02", 1, "周转", "1719964800000"},
        // Cents survive; an id beyond 32 bits as a number and as text.
        {R"({"id": 4294967297, "amount": 131072.01, "time": {"time": 0}, "status": 5, "reason": "",
             "audit_time": null})",
         4294967297, 131072.01, "1970-01-01", 5, "", std::nullopt},
        {R"({"id": "4294967297", "amount": "131072.01", "time": {"time": "0"}, "status": 0})", 4294967297,
         131072.01, "1970-01-01", 0, "", std::nullopt},
        // Text where numbers belong, no time at all, an audit time without its member.
        {R"({"id": "abc", "amount": "many", "status": "x", "reason": null, "audit_time": {}})", 0, 0, "", 0,
         "", std::nullopt},
        {R"({"id": null, "amount": [], "time": null, "status": {}, "reason": 12})", 0, 0, "", 0, "12",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const kit::Json json = kit::parseJson(c.item);
        const ApplyRecord got = ApplyRecord::fromListItem(kit::Value(json));
        // 4294967297 is 2^32 + 1 and would come out as 1 if it passed through 32 bits.
        EXPECT_EQ(got.rowId, c.rowId);
        // The exact comparison needs a double all the way. A float moves in steps of 1/64 at this
        // size and would turn 131072.01 into 131072.015625, shown as 131072.02.
        EXPECT_EQ(got.amount, c.amount);
        EXPECT_EQ(got.time, c.time);
        // A status that can't be read becomes 0, the same value as a real 0, so such a record
        // later gets the state_auditing picture.
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.reason, c.reason);
        // The audit time stays as the text of its milliseconds, unlike time, which becomes a date.
        // An empty object gives no value, just as null or a missing member does.
        EXPECT_EQ(got.auditTime, c.auditTime);
    }
}

// ---- The list

class ApplyRecordViewControllerTest : public kit::testing::TestCase {
  protected:
    // The delegate and its user are in place before the window shows, and drain() finishes the
    // work of showing it, so a test starts with the root alone on a settled stack.
    ApplyRecordViewControllerTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~ApplyRecordViewControllerTest() override {
        // Requests still open are dropped first, while the screen and the transport exist; the
        // shared state is reset after that.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // Pushed as the application form pushes it, over the form.
    void open() {
        // The form is kept in a member, and with the root it puts the screen third on the stack.
        form = kit::make<kit::ViewController>();
        navigation->pushViewController(form, false);
        screen = kit::make<Screen>();
        navigation->pushViewController(screen, true);
        drain();
    }
    void answerLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            // These two keys are skipped, so a test can compare the rest of the query as a whole,
            // which also proves that no further key was sent.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Each record has its own section with one row, so a record's index is its section. A missing
    // cell or one of another class gives null.
    std::shared_ptr<ApplyRecordCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<ApplyRecordCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // What each drawn row shows: amount, picture, date.
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        for (int section = 0; section < screen->tableView->numberOfSections(); ++section) {
            const auto cell = row(section);
            if (!cell) {
                rows.push_back("(no row)");
                continue;
            }
            // A row without a picture is written as none, so a picture left over from an earlier
            // record shows up as a difference.
            const std::string picture = cell->stateImg->image ? cell->stateImg->image->name() : "none";
            rows.push_back(cell->moneyLabel->text() + " " + picture + " " + cell->timeLabel->text());
        }
        return rows;
    }
    // A table without a refresh header counts as not refreshing, so the null check comes before
    // the question.
    bool refreshing() const {
        const auto header = kit::RefreshHeader::of(*screen->tableView);
        return header && header->isRefreshing();
    }

    // The zone comes first among the members, so it is set before a screen can format a date and
    // is restored last.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::ViewController> form;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<Screen> screen;
};

TEST_F(ApplyRecordViewControllerTest, AsksForTheUsersApplicationsAndShowsEachWithItsState) {
    open();
    EXPECT_EQ(screen->navigationItem()->title(), "申请记录");
    ASSERT_TRUE(navigation->navigationBar()->barTintColor.has_value());
    EXPECT_EQ(*navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().path, "/app/services");
    // The whole list in one reply: no page keys.
    EXPECT_EQ(sent(0), (Params{{"OPT", "121"}, {"body", ""}, {"id", "10086"}}));

    // The five records cover the states 0, 1, 2, 3 and 5, one amount given as text and one time of
    // 0. Amounts are drawn with two decimals, so 20000.5 reads ￥20000.50, and the time of 0 reads
    // 1970-01-01 in this zone.
    answerLast(recordsReply(record("901", "131072.01", 0) + "," + record("902", "\"5000\"", 1) + "," +
                            record("903", "20000.5", 2) + "," + record("904", "800", 3) + "," +
                            record("905", "1", 5, "0")));
    // Drawn as soon as stored, without waiting for the clock.
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "￥131072.01 state_auditing 2024-07-02", "￥5000.00 state_audited 2024-07-02",
                           "￥20000.50 state_audited 2024-07-02", "￥800.00 state_waiting_info 2024-07-02",
                           "￥1.00 none 1970-01-01"}));
    // The first index is the section and the second the row. The gap of 2 between records is the
    // header of the following section.
    EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({0, 0}).height(), 60);
    EXPECT_EQ(screen->tableView->rectForHeaderInSection(1).height(), 2);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(ApplyRecordViewControllerTest, StateImagesByStatus) {
    // States 1 and 2 share a picture. The values 4, 5 and -1 stand for states without one and must
    // give an empty name, not a default picture.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {{0, "state_auditing"},
                                                                     {1, "state_audited"},
                                                                     {2, "state_audited"},
                                                                     {3, "state_waiting_info"},
                                                                     {4, ""},
                                                                     {5, ""},
                                                                     {-1, ""}};
    for (const auto& [status, image] : cases) EXPECT_EQ(Screen::stateImageName(status), image) << status;
    // Every picture a state shows is one the app carries.
    for (const auto& [status, image] : cases) {
        if (image.empty()) continue;
        // A misspelt name would pass the comparison above if both sides had it, but it would find
        // no image here.
        EXPECT_TRUE(kit::Image::named(image)) << image;
    }
}

// A reused row of a state without a picture shows none, not the picture of
// the application it showed before.
TEST_F(ApplyRecordViewControllerTest, ARowOfAStateWithoutPictureShowsNone) {
    open();
    answerLast(recordsReply(record("901", "1", 0)));
    ASSERT_EQ(shown(), (std::vector<std::string>{"￥1.00 state_auditing 2024-07-02"}));
    // The pull loads a second list of one record into the same section, which gives the table the
    // chance to reuse the first row's cell.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast(recordsReply(record("905", "2", 5)));
    EXPECT_EQ(shown(), (std::vector<std::string>{"￥2.00 none 2024-07-02"}));
}

TEST_F(ApplyRecordViewControllerTest, TheClockRedrawsAndEndsThePullDownAndALateReplyIsDrawnAtOnce) {
    open();
    // The first request is left unanswered on purpose, so the pull meets a load that is still out
    // and sends request 1 beside request 0.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_TRUE(refreshing());
    // No reply has come by now, so it is the clock alone that ends the refresh, and the table has
    // nothing to draw.
    advance(1.5);
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);

    // The first load, still out when the pull came, was given up: its reply
    // changes nothing. The pull's own, late, is drawn at once.
    EXPECT_TRUE(transport->wasCancelled(0));
    // This reply has three records and the next has one, so the number of sections tells which of
    // the two was taken.
    transport->respond(
        0, 200, "text/plain",
        recordsReply(record("901", "1", 0) + "," + record("902", "2", 1) + "," + record("903", "3", 3)));
    drain();
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
    transport->respond(1, 200, "text/plain", recordsReply(record("904", "4", 2)));
    drain();
    EXPECT_EQ(shown(), (std::vector<std::string>{"￥4.00 state_audited 2024-07-02"}));
    // The reload still due changes nothing.
    advance(2);
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
}

TEST_F(ApplyRecordViewControllerTest, ATapOpensTheApplicationByItsFullId) {
    open();
    // Two of the ids do not fit in 32 bits, and the last one comes as text. The details screen
    // must get the digits unchanged in idStr and send them on as overBorrowId.
    answerLast(recordsReply(record("57", "1", 0) + "," + record("4294967297", "2", 1) + "," +
                            record("\"4294967298\"", "3", 2)));
    const std::vector<std::string> ids = {"57", "4294967297", "4294967298"};
    for (int section = 0; section < 3; ++section) {
        // Here the row comes before the section, the other way round from the index paths used
        // above.
        ASSERT_TRUE(driver.tapRow(screen->tableView, 0, section));
        drain();
        advance(1);
        auto details =
            std::dynamic_pointer_cast<ApplyRecordDetailsViewController>(navigation->topViewController());
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->idStr, ids[static_cast<std::size_t>(section)]);
        EXPECT_EQ(transport->last().parameter("overBorrowId"), ids[static_cast<std::size_t>(section)]);
        // The selection must be gone once the details are open, so the row is not still marked
        // when the user comes back.
        EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());
        // Going back one step puts the list on top again, which the next tap needs.
        navigation->popViewController(false);
        drain();
    }
}

// The arrow at a row's right end has no action of its own: a finger on it
// opens the row's application as anywhere else on the row.
TEST_F(ApplyRecordViewControllerTest, AFingerOnTheArrowOpensItsApplication) {
    open();
    answerLast(recordsReply(record("57", "1", 0)));
    const auto cell = row(0);
    ASSERT_NE(cell, nullptr);
    // The layout has to be done before the arrow's place is measured, or the point tested below
    // could miss it.
    window->layoutIfNeeded();
    // This is the arrow's rectangle in window coordinates, and within this test the name hides the
    // fixture's shown(). Its middle is where the finger lands; the view found there must not be
    // the arrow itself, and tapping that view must open the record.
    const kit::Rect shown = cell->moreBtn->convertRect(cell->moreBtn->bounds(), nullptr);
    const auto met = window->hitTest({shown.midX(), shown.midY()});
    ASSERT_NE(met, nullptr);
    EXPECT_NE(met, cell->moreBtn);
    ASSERT_TRUE(driver.tap(met));
    drain();
    advance(1);
    const auto details =
        std::dynamic_pointer_cast<ApplyRecordDetailsViewController>(navigation->topViewController());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->idStr, "57");
}

TEST_F(ApplyRecordViewControllerTest, BackGoesToTheRootAtOnce) {
    open();
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    const auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    // The stack goes from three controllers to one, so back passes over the form instead of
    // returning to it.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{root}));
}

TEST_F(ApplyRecordViewControllerTest, WithoutAUserThePromptShowsAndNothingIsSent) {
    // The user is removed before open(), because the screen asks for its records as soon as it is
    // pushed.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_FALSE(refreshing());
}

TEST_F(ApplyRecordViewControllerTest, FailuresKeepTheRecordsAndSaySoOnlyWhenTheServerOrNetworkDoes) {
    open();
    // Two records are loaded first, so that after each of the three failures the count of 2 shows
    // that the old list was kept.
    answerLast(recordsReply(record("901", "1", 0) + "," + record("902", "2", 1)));
    ASSERT_EQ(shown().size(), 2u);

    // A refusal shows the server's words.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast(R"({"error": "-3", "msg": "用户不存在"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "用户不存在");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(shown().size(), 2u);
    // The refusal's banner has to be gone before the next step, which expects no banner at all.
    advance(6);

    // A transport failure shows nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_FALSE(refreshing());
    // The reload that the pull set up runs in this time, and it must find the old records still
    // stored.
    advance(2);
    EXPECT_EQ(shown().size(), 2u);

    // No network: the banner, and the records stay through the reload.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    drain();
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_FALSE(refreshing());
    advance(2);
    EXPECT_EQ(shown().size(), 2u);
}

TEST_F(ApplyRecordViewControllerTest, BadListsShowNoRecords) {
    // The second reply gives error as a number and is accepted like the text. The last list has
    // three entries, none of them an object, and must give no rows rather than three blank ones.
    for (const char* reply : {R"({"error": "-1", "list": null})", R"({"error": -1, "list": "none"})",
                              R"({"error": "-1"})", R"({"error": "-1", "list": [null, 7, "x"]})"}) {
        SCOPED_TRACE(reply);
        open();
        answerLast(reply);
        // Waiting past the timed reload checks that it does not bring up rows or a banner later
        // on.
        advance(2);
        EXPECT_EQ(screen->tableView->numberOfSections(), 0);
        EXPECT_FALSE(driver.banner().visible);
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(ApplyRecordViewControllerTest, LeavingCancelsTheRequestSilently) {
    open();
    // The request must still be open at this point; otherwise the cancellation below could not be
    // put down to leaving the screen.
    ASSERT_TRUE(transport->isPending(0));
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    // A banner could also come late, so time passes before its absence is checked.
    advance(2);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace apply_record_view_controller_test
}  // namespace mw

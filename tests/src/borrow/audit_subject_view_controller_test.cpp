/*
 * Drives the subject picker inside a navigation stack against a scripted server, from the request
 * it sends on opening to the notification it posts when the choice is confirmed. A test opens the
 * screen, answers the newest request with a JSON text, acts through the driver as a user would,
 * and then reads the table, the records behind it, the banner and the notification log. The order
 * matters: a reply needs a request already out, and work is drained after a step before its result
 * is asserted. Application, bundle setting, reachability and notification centre are shared
 * objects, so the fixture sets them up again for each test.
 */
#include "borrow/audit_subject_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/audit_subject_cell.h"
#include "borrow/review_integral_detail.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/refresh_header.h"
#include "screen/re_login.h"
#include "user/user_info.h"

namespace mw {
namespace audit_subject_view_controller_test {
namespace {

using Screen = AuditSubjectViewController;

// Stored in the delegate's user record and expected back as the request's id parameter.
constexpr const char* kUserId = "10086";

// Four subjects as the server sends them: numbers as JSON numbers and as
// text, a kind without a word (7), one without a description.
constexpr const char* kSubjects = R"({"error": "-1", "msg": "", "creditLimit": 1000, "list": [
    {"name": "身份证", "id": 301, "type": 1, "creditScore": 5, "auditCycle": 3, "auditFee": 0, "period": 24,
     "description": "本人身份证正反面照片"},
    {"name": "银行流水", "id": "309", "type": "5", "creditScore": "15", "auditCycle": "5", "auditFee": "30",
     "period": "6", "description": "近六个月工资卡银行流水"},
    {"name": "居住证明", "id": 311, "type": 7, "creditScore": 5, "auditCycle": 3, "auditFee": 0, "period": 12,
     "description": "水电煤账单或租房合同"},
    {"name": "其他资产证明", "id": 312, "type": 1, "creditScore": 10, "auditCycle": 7, "auditFee": 20,
     "period": 12}]})";

// The member initialisers further down run before the constructor body, so the transport and the
// delegate object already exist when the setup uses them.
class AuditSubjectViewControllerTest : public kit::testing::TestCase {
  protected:
    AuditSubjectViewControllerTest() {
        // The reset has to come before the delegate and window are installed below, since it acts
        // on the shared application that holds them.
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        // A user must be present for the screen to send its request; with a null userInfo it shows
        // the login prompt instead, which one test relies on.
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = kUserId;
        kit::Application::shared().setDelegate(app);
        // The stack's root, so the picker has a screen to return to. Tests recognise a closed
        // picker by this object being on top again.
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(opener);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // Unanswered requests are dropped before the application is reset. Reachability is switched
    // back on because the failure test turns it off and the switch is global.
    ~AuditSubjectViewControllerTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // Pushed as the application form pushes it; its first request is out.
    void open() {
        screen = kit::make<Screen>();
        navigation->pushViewController(screen, false);
        drain();
        // Clears what opening itself posted, so that selections() sees just the notifications that
        // follow.
        kit::NotificationCenter::defaultCenter().clearLog();
    }
    void openWith(const std::string& reply) {
        open();
        answerLast(reply);
    }
    // Answers the newest request, the one at index count minus one, so at least one request must
    // have gone out before the call.
    void answerLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }

    // Gives the cell of a section, which holds a single row at index 0. Scrolling there and laying
    // out again lets a row outside the visible part be built before it is asked for. The cast
    // gives null for a missing cell or one of another class, which callers can assert on.
    std::shared_ptr<AuditSubjectCell> row(int section) {
        screen->tableView->layoutIfNeeded();
        screen->tableView->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::None, false);
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AuditSubjectCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // Taps the box as a user does, so a second call on the same section unticks it. A failed
    // ASSERT leaves only this helper, not the calling test, and the test then goes on to its own
    // checks.
    void tick(int section) {
        auto cell = row(section);
        ASSERT_TRUE(cell) << section;
        ASSERT_TRUE(driver.tick(cell->checkBox)) << section;
        drain();
    }
    // The sections whose box shows a tick.
    std::vector<int> tickedBoxes() {
        // Reads the boxes as drawn, not the Checked field of the records, so it also catches a row
        // that was not redrawn. The result is in ascending section order, and the table is left
        // scrolled to the last section.
        std::vector<int> ticked;
        for (int section = 0; section < screen->tableView->numberOfSections(); ++section) {
            if (row(section)->checkBox->isChecked()) ticked.push_back(section);
        }
        return ticked;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& subject : screen->dataArrays) shown.push_back(subject->name);
        return shown;
    }
    // Filters the log by name and keeps posting order, so the number of entries is the number of
    // confirms that posted since open().
    std::vector<kit::Notification> selections() const {
        std::vector<kit::Notification> found;
        for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
            if (note.name == kSelectedSubjectsNotification) found.push_back(note);
        }
        return found;
    }
    bool onTop() const { return navigation->topViewController() == screen; }
    // An empty result means either no visible banner or one without text.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // Declared first, so it is built before the members below and destroyed after them, which
    // keeps it alive while the fixture lets go of the screen.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<Screen> screen;
};

TEST_F(AuditSubjectViewControllerTest, LoadsTheSubjectsOnOpeningAndShowsEachAsARow) {
    open();
    EXPECT_EQ(screen->title(), "选择审核科目");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), "123");
    // The body parameter must be present with an empty text, while currPage must be absent
    // altogether. An unset optional would not equal an empty string, so the two checks are
    // different.
    EXPECT_EQ(sent.parameter("body"), "");
    EXPECT_EQ(sent.parameter("id"), kUserId);
    EXPECT_FALSE(sent.parameter("currPage"));

    answerLast(kSubjects);
    EXPECT_EQ(names(), (std::vector<std::string>{"身份证", "银行流水", "居住证明", "其他资产证明"}));
    // The limit a subject brings: its points times the per-point limit.
    EXPECT_EQ(screen->dataArrays[0]->creditLimit, 5000);
    // This record sends its points as text: "15" times 1000 gives 15000, just as the number 5
    // gives 5000 above. Both ways of sending a number must be read.
    EXPECT_EQ(screen->dataArrays[1]->creditLimit, 15000);

    struct Shown {
        std::string name, kind, fee, description;
    };
    // Type 1 reads as a picture and "5" as a table; 7 has no word and leaves the label empty. A
    // missing description gives an empty label too, and the fee gets its currency sign whether
    // sent as 30 or "30".
    const std::vector<Shown> expected{{"身份证", "图片", "¥0", "本人身份证正反面照片"},
                                      {"银行流水", "表格", "¥30", "近六个月工资卡银行流水"},
                                      {"居住证明", "", "¥0", "水电煤账单或租房合同"},
                                      {"其他资产证明", "图片", "¥20", ""}};
    ASSERT_EQ(screen->tableView->numberOfSections(), 4);
    for (int section = 0; section < 4; ++section) {
        auto cell = row(section);
        ASSERT_TRUE(cell) << section;
        const auto& want = expected[static_cast<std::size_t>(section)];
        EXPECT_EQ(cell->nameLabel->text(), want.name) << section;
        EXPECT_EQ(cell->imgLabel->text(), want.kind) << section;
        EXPECT_EQ(cell->payLabel->text(), want.fee) << section;
        EXPECT_EQ(cell->depictLabel->text(), want.description) << section;
        // The tag carries the section number, which links a box to its position in the list.
        EXPECT_EQ(cell->checkBox->tag, section);
        EXPECT_FALSE(cell->checkBox->isChecked()) << section;
        EXPECT_EQ(cell->checkBox->currentImage(), "checkbox2_unchecked");
        // Drawing sets the box's state; the box reports only the user's taps.
        EXPECT_FALSE(cell->checkBox->reportsChangesFromCode);
        // Each section has an identifier of its own, cellid0 to cellid3, so a cell queued for
        // reuse is not handed to a different section.
        EXPECT_EQ(cell->reuseIdentifier(), "cellid" + std::to_string(section));
        EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({section, 0}).height(), 70);
    }
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(AuditSubjectViewControllerTest, ConfirmingPostsTheTickedRecordsThemselvesInListOrderAndCloses) {
    openWith(kSubjects);
    // Ticked in the order 2, 0 so that the order of ticking and the order of the list differ; the
    // posted list must follow the latter.
    tick(2);
    tick(0);
    EXPECT_EQ(tickedBoxes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(row(0)->checkBox->currentImage(), "checkbox2_checked");
    // Unticking follows the box too.
    tick(1);
    tick(1);
    // Two taps bring the record's own mark back to 0, so the record and the drawn box agree.
    EXPECT_EQ(screen->dataArrays[1]->Checked, 0);
    EXPECT_EQ(tickedBoxes(), (std::vector<int>{0, 2}));
    ASSERT_TRUE(selections().empty());

    ASSERT_TRUE(driver.tapButton("确  定"));
    drain();
    const auto posted = selections();
    ASSERT_EQ(posted.size(), 1u);
    // The pointer form of any_cast gives null for another payload type where the reference form
    // would throw, so the next line can report the mismatch.
    const auto* chosen = std::any_cast<ReviewIntegralDetail::List>(&posted[0].object);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->size(), 2u);
    // The same objects, not copies: a receiver's change shows in the picker's list.
    EXPECT_EQ((*chosen)[0], screen->dataArrays[0]);
    EXPECT_EQ((*chosen)[1], screen->dataArrays[2]);
    // The server sent this id as the number 311, and the record keeps it as text.
    EXPECT_EQ((*chosen)[1]->no, "311");
    EXPECT_FALSE(onTop());
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(AuditSubjectViewControllerTest, ConfirmingTwiceWhileLeavingPostsTheSameChoiceEachTime) {
    openWith(kSubjects);
    tick(1);
    // No drain follows, so the screen is still on its way out when the second confirm arrives.
    ASSERT_TRUE(driver.tapButton("确  定"));
    // The leaving screen is covered, so no second tap reaches the button: the
    // second confirm of a quick double tap is sent directly.
    EXPECT_FALSE(driver.tapButton("确  定"));
    screen->sureClick();
    const auto posted = selections();
    // The second confirm posts again with the same single record: leaving neither blocks it nor
    // clears the tick.
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& note : posted) {
        const auto& chosen = std::any_cast<const ReviewIntegralDetail::List&>(note.object);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0]->name, "银行流水");
    }
}

TEST_F(AuditSubjectViewControllerTest, ConfirmingWithNothingTickedPostsAnEmptyList) {
    openWith(kSubjects);
    ASSERT_TRUE(driver.tapButton("确  定"));
    drain();
    const auto posted = selections();
    ASSERT_EQ(posted.size(), 1u);
    // Confirming without a tick still posts, so a receiver has to accept an empty list and cannot
    // take a notification as proof of a choice.
    EXPECT_TRUE(std::any_cast<const ReviewIntegralDetail::List&>(posted[0].object).empty());
    EXPECT_FALSE(onTop());
}

TEST_F(AuditSubjectViewControllerTest, BackClosesWithoutPosting) {
    openWith(kSubjects);
    tick(0);
    // The first left item of the bar is the back button. Section 0 is ticked at this point, so an
    // unwanted post would show up in the log.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_TRUE(selections().empty());
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(AuditSubjectViewControllerTest, TappingARowOutsideItsBoxTicksNothing) {
    openWith(kSubjects);
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    drain();
    EXPECT_TRUE(tickedBoxes().empty());
    for (const auto& subject : screen->dataArrays) EXPECT_EQ(subject->Checked, 0);
    // The row must not stay selected after the tap either.
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());
}

TEST_F(AuditSubjectViewControllerTest, APullDownReloadsTheListWithNothingTicked) {
    openWith(kSubjects);
    // These marks live in the records of the first reply. The second reply brings new records, so
    // the marks disappear with the old ones.
    tick(0);
    tick(3);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    drain();
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(1).parameter("OPT"), "123");
    answerLast(kSubjects);
    // Replaced, not appended.
    EXPECT_EQ(screen->dataArrays.size(), 4u);
    EXPECT_TRUE(tickedBoxes().empty());
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

// Pulls three times on the same screen, and after each failure the refresh header must have
// stopped. The tick on section 1 is there to show that a refusal leaves the marks alone as well as
// the records.
TEST_F(AuditSubjectViewControllerTest, FailuresEndThePullAndKeepTheList) {
    openWith(kSubjects);
    tick(1);

    // A refusal shows its message.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answerLast(R"({"error": "-3", "msg": "系统繁忙"})");
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(names().size(), 4u);
    EXPECT_EQ(tickedBoxes(), (std::vector<int>{1}));
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
    // Lets the refusal's banner time out; otherwise it could still be visible when the next step
    // asserts that there is none.
    advance(6);

    // A transport failure shows nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    transport->fail(transport->count() - 1, kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(names().size(), 4u);
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());

    // No network: nothing sent.
    kit::Reachability::setNetworkAvailable(false);
    // Earlier pulls have already been counted, so the check compares with this figure and not with
    // a fixed number.
    const auto sentBefore = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    drain();
    EXPECT_EQ(transport->count(), sentBefore);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

TEST_F(AuditSubjectViewControllerTest, WithoutAUserTheLoginPromptShowsAndNothingIsSent) {
    // The delegate is already installed, so clearing its user must happen before open(), where the
    // first request would go out.
    app->userInfo = nullptr;
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_TRUE(driver.topAlert());
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

TEST_F(AuditSubjectViewControllerTest, LeavingCancelsTheLoadAndShowsNothing) {
    // The request is left unanswered, so the screen closes with its load still pending. That must
    // produce no error banner, no posted choice and no records.
    open();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(selections().empty());
    EXPECT_TRUE(screen->dataArrays.empty());
}

TEST_F(AuditSubjectViewControllerTest, BadRepliesShowAnEmptyOrPartialListAndNeverCrash) {
    // A list that is null, a text or absent gives no rows. A list with one unreadable record still
    // gives one row, whose fields fall back one by one: null name to an empty text, "many" times
    // "lots" to a limit of 0, and an array as fee to ¥0.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {R"({"error": "-1", "creditLimit": 100, "list": null})", {}},
        {R"({"error": "-1", "list": "none"})", {}},
        {R"({"error": "-1"})", {}},
        {R"({"error": "-1", "creditLimit": "many", "list": [{"name": null, "id": null, "type": "kind",
            "creditScore": "lots", "auditFee": [], "period": {}}]})",
         {""}},
    };
    for (const auto& [reply, expected] : cases) {
        SCOPED_TRACE(reply);
        openWith(reply);
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(screen->tableView->numberOfSections(), static_cast<int>(expected.size()));
        if (!expected.empty()) {
            auto cell = row(0);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->imgLabel->text(), "");
            EXPECT_EQ(cell->payLabel->text(), "¥0");
            EXPECT_EQ(screen->dataArrays[0]->creditLimit, 0);
        }
        // The cases share one fixture, so each picker is popped to let the next one open from the
        // same root.
        navigation->popToRootViewController(false);
        drain();
    }
}

}  // namespace
}  // namespace audit_subject_view_controller_test
}  // namespace mw

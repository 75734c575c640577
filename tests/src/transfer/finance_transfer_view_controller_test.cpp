/*
 * Drives the transfer application form through a simulated window and a recording transport,
 * checking what it shows, what it sends and how it recovers from each outcome. The fixture pushes
 * one form over an opener; a test then acts through the driver, reads the newest request with
 * sent() and replies with answer(), so a tap has to come before its reply. Success is observed
 * from outside, through a notification whose senders are collected, and through the opener coming
 * back to the top. Time passes only when a test advances the driver, which lets the pause before
 * leaving be measured.
 */
#include "transfer/finance_transfer_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace finance_transfer_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// The form as the list of bids in collection pushes it for the demo lender.
class FinanceTransferTest : public testing::NetTestCase {
  protected:
    // Shared application state is reset before the window goes up, and the logged-in user is in
    // place before the form is pushed, so a test starts from the same ground whatever ran before
    // it.
    FinanceTransferTest() {
        kit::Application::shared().reset();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        // Only a weak reference to the token is handed over, so registering does not keep it
        // alive. The token is a member because the block captures `this` and must not outlast the
        // fixture.
        kit::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(observer), FinanceTransferViewController::kSuccessNotification,
            [this](const kit::Notification& note) {
                // The pointer form of any_cast gives null on another type instead of throwing.
                // Such a sender is recorded as nullptr, so a post from the wrong object still
                // counts and then fails the comparison with the form.
                const auto* from =
                    std::any_cast<std::shared_ptr<FinanceTransferViewController>>(&note.object);
                posted.push_back(from ? *from : nullptr);
            });

        // Set before the push, so the form has them when it first shows. Each ends up somewhere
        // else: investId goes out as "invest_id", bidAmount appears in the note with its sign, and
        // borrowID is handed to the bid's page.
        form->investId = 3101;
        form->bidAmount = "￥5137.50";
        form->borrowID = "2001";
        navigation->pushViewController(form, true);
        // The push is animated, so time passes here before a test touches the form.
        driver.advance(1);
    }
    // The network flag, the banner and the application are reached through statics and would carry
    // over into the next test. Some tests end with a request still unanswered, which is why
    // pending ones are abandoned first.
    ~FinanceTransferTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Replies to the newest request only. The HTTP status is 200 for refusals too: the outcome
    // lies in the "error" value of the body. Draining lets the form react before the caller checks
    // anything.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on with
    // the failure recorded. The same holds for the other helpers that assert.
    void choose(const std::shared_ptr<kit::ComboBox>& box, int row) {
        ASSERT_TRUE(driver.openComboBox(box));
        ASSERT_TRUE(driver.pickComboRow(box, row));
    }
    // The default is simply a title that gets past the form's own check for an empty one.
    void fillTitle(const std::string& title = "个人消费周转借款债权转让") {
        ASSERT_TRUE(driver.type(form->transferTitle, title));
    }
    // Requires the tap to be taken. Tests that expect the button to turn a touch away call the
    // driver directly and check for false.
    void apply() {
        ASSERT_TRUE(driver.tapButton(FinanceTransferViewController::kApplyTitle)) << driver.lastRefusal();
        drain();
    }
    // Keeps a parameter that was not sent (nullopt) apart from one sent empty (""), a difference
    // the assignee's name depends on.
    Text sent(const char* key) const { return transport->last().parameter(key); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Members are initialised in the order they are declared, so the opener has to stand above
    // this line, which takes it as the root.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<FinanceTransferViewController> form = kit::make<FinanceTransferViewController>();
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    // The value is never read; only the lifetime matters.
    std::shared_ptr<int> observer = std::make_shared<int>();
    // The forms that posted "FinanceSuccess", in turn.
    std::vector<std::shared_ptr<FinanceTransferViewController>> posted;
    kit::testing::Driver driver;
};

TEST_F(FinanceTransferTest, OpensTheEmptyFormUnderItsBarAndSendsNothing) {
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "债权转让");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    // The amount shows as the opener formatted it, currency sign included.
    EXPECT_NE(driver.findByText("注:代收本金为￥5137.50元"), nullptr);
    for (const char* caption : {"转让标题", "代收本金转让底价", "转让方式", "转让期限", "转让原因"})
        EXPECT_NE(driver.findByText(caption), nullptr) << caption;
    EXPECT_EQ(form->comboBox->text(), "- 请选择 -");
    EXPECT_EQ(form->dateBox->text(), "- 请选择 -");
    EXPECT_EQ(form->comboBox->rows(), (std::vector<std::string>{"竞价转让", "定向转让"}));
    EXPECT_EQ(form->dateBox->rows(), (std::vector<std::string>{"1天", "2天", "3天", "4天", "5天"}));
    EXPECT_EQ(form->status, FinanceTransferViewController::kNoWay);
    EXPECT_EQ(form->transferPeriods, 0);
}

// The directed way brings the assignee row in where the period row was and
// moves the rest down a row; the auction way sends it away again.
TEST_F(FinanceTransferTest, TheWayBoxMovesTheRowsAndBack) {
    // The button is 100 wide and centred, so its left edge is taken from the screen's width rather
    // than written as a number.
    const double middle = mainScreenSize().width / 2;
    // The frame is a function, not a stored rectangle, so each check reads where the view is at
    // that moment, after the way box has moved it.
    struct Row {
        const char* name;
        std::function<kit::Rect()> frame;
        kit::Rect undirected;
        kit::Rect directed;
    };
    // The directed way shifts everything from the period row down by 35: the period label goes
    // from 140 to 175, the reason from 200 to 235, the button from 285 to 320. The assignee row
    // keeps its height and size and only changes x, from 1000 to 10 or 165.
    const Row rows[] = {
        {"name label", [&] { return form->NameLabel->frame(); }, {1000, 140, 150, 30}, {10, 140, 150, 30}},
        {"name field",
         [&] { return form->NameTextField->frame(); },
         {1000, 143, 100, 30},
         {165, 143, 100, 30}},
        {"period label", [&] { return form->DateLabel->frame(); }, {10, 140, 120, 30}, {10, 175, 120, 30}},
        {"period box", [&] { return form->dateBox->frame(); }, {80, 143, 80, 28}, {80, 178, 80, 28}},
        {"reason label", [&] { return form->reasonLabel->frame(); }, {10, 170, 120, 30}, {10, 205, 120, 30}},
        {"reason", [&] { return form->transferReason->frame(); }, {10, 200, 300, 70}, {10, 235, 300, 70}},
        {"button",
         [&] { return form->SureBtn->frame(); },
         {middle - 50, 285, 100, 25},
         {middle - 50, 320, 100, 25}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.frame(), row.undirected) << row.name;

    choose(form->comboBox, 1);
    EXPECT_EQ(form->comboBox->text(), "定向转让");
    EXPECT_EQ(form->status, FinanceTransferViewController::kDirected);
    for (const auto& row : rows) EXPECT_EQ(row.frame(), row.directed) << row.name;
    // Typed while the row is in place, to see below that sending the row away does not clear the
    // field. The application still leaves such a name out.
    ASSERT_TRUE(driver.type(form->NameTextField, "li_na88"));

    choose(form->comboBox, 0);
    EXPECT_EQ(form->status, FinanceTransferViewController::kAuction);
    for (const auto& row : rows) EXPECT_EQ(row.frame(), row.undirected) << row.name;
    EXPECT_EQ(form->NameTextField->text(), "li_na88");
}

// Every key of the application, with the defaults of an untouched box and
// the name only under the directed way.
TEST_F(FinanceTransferTest, AnApplicationSendsTheFormAsTypedWithItsWayAndPeriod) {
    // For the assignee, nullopt means the key is absent and "" means it is sent empty; the two are
    // different outcomes below.
    struct Case {
        const char* name;
        std::vector<int> ways;  // rows picked in the way box, in turn
        int period;             // row of the period box, or -1 for none
        Text way;
        Text assignee;
        Text periods;
    };
    // The number sent for the way is not the row picked: row 0, the auction, sends "2" and row 1,
    // the directed way, sends "1". The period is the row plus one, so row 4 sends "5". In the
    // fourth case the way box ends on row 0, so the name typed under the directed way goes out as
    // "" and the period's row 0 as "1".
    const Case cases[] = {
        {"nothing chosen", {}, -1, "0", std::nullopt, "0"},
        {"auction", {0}, 4, "2", "", "5"},
        {"directed", {1}, 2, "1", "li_na88", "3"},
        {"directed, then auction after all", {1, 0}, 0, "2", "", "1"},
        {"auction, then directed", {0, 1}, 1, "1", "li_na88", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so no choice or typed text carries over. Assigning it to
        // `form` is what makes the fixture's helpers act on it.
        auto fresh = kit::make<FinanceTransferViewController>();
        fresh->investId = 3101;
        fresh->bidAmount = "￥5137.50";
        fresh->borrowID = "2001";
        form = fresh;
        navigation->pushViewController(form, false);
        drain();
        fillTitle();
        ASSERT_TRUE(driver.type(form->transferBP, "5000.5"));
        ASSERT_TRUE(driver.type(form->transferReason, "急需资金周转"));
        for (const int way : c.ways) {
            // The name is typed right after the directed way is picked, while its field is in
            // place; in the fourth case that is before the way changes again.
            choose(form->comboBox, way);
            if (way == 1) {
                ASSERT_TRUE(driver.type(form->NameTextField, "li_na88"));
            }
        }
        if (c.period >= 0) choose(form->dateBox, c.period);
        // The transport keeps its requests across the cases, so each one compares with the count
        // just before its own tap.
        const std::size_t before = transport->count();
        apply();
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(transport->last().path, "/app/services");
        const std::pair<const char*, Text> expected[] = {
            {"OPT", "43"},
            {"body", ""},
            {"invest_id", "3101"},
            {"id", "10086"},
            {"transferTitle", "个人消费周转借款债权转让"},
            {"transferBP", "5000.5"},
            {"transferWay", c.way},
            {"transferReason", "急需资金周转"},
            {"transferPeriods", c.periods},
            {"assigneeName", c.assignee},
        };
        for (const auto& [key, value] : expected) EXPECT_EQ(sent(key), value) << key;
        // A refusal leaves the form for the next case.
        answer({{"error", "-8"}, {"msg", "x"}});
    }
}

TEST_F(FinanceTransferTest, OnlyAnExactlyEmptyTitleIsRefusedHere) {
    apply();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "输入内容有误");
    EXPECT_TRUE(form->SureBtn->userInteractionEnabled);

    // Blanks are a title; the server judges it.
    fillTitle("   ");
    apply();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(sent("transferTitle"), Text("   "));
    // The floor price was never typed either: it goes out empty and does not hold the application
    // back.
    EXPECT_EQ(sent("transferBP"), Text(""));
}

TEST_F(FinanceTransferTest, WithoutAUserItAsksForALoginAndSendsNothing) {
    // Both forms of having no user: no object at all, and one whose userId was never set.
    for (const auto& user : {std::shared_ptr<UserInfo>(), kit::make<UserInfo>()}) {
        app->userInfo = user;
        // With a title in place, the refusal of an empty one cannot be what stops the request.
        fillTitle();
        apply();
        EXPECT_EQ(transport->count(), 0u);
        const auto alerts = driver.alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
        EXPECT_TRUE(form->SureBtn->userInteractionEnabled);
        // Closes the alert, so the second pass again finds exactly one.
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        drain();
    }
}

TEST_F(FinanceTransferTest, AnAcceptedApplicationLeavesAndTellsTheListAfterThePause) {
    fillTitle();
    apply();
    // No second application while the first is on its way: the button takes
    // no touches meanwhile, and a finger there meets the form behind it.
    EXPECT_FALSE(driver.tapButton(FinanceTransferViewController::kApplyTitle));
    drain();
    ASSERT_EQ(transport->count(), 1u);
    // The code for acceptance is -1, here as a number; the refusals elsewhere use the string "-8"
    // or the number 3.
    answer({{"error", -1}, {"msg", "申请成功，请等待审核"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "申请成功，请等待审核");
    EXPECT_TRUE(posted.empty());
    // The two steps close in on the pause: nothing is posted by 0.59, and the post has come by
    // 0.61.
    driver.advance(0.59);
    EXPECT_TRUE(posted.empty());
    driver.advance(0.02);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front(), form);
    // Time for the form to leave the stack, and for a second post to show itself if there were
    // one.
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(transport->count(), 1u);
}

// A refusal and no network leave the form as it was with "确认申请" ready for
// another try. A failed transport leaves it as it was too, but the
// application may have been taken, which the ledger of changes says: the next
// tap sends nothing and asks the person to confirm past it, and cancelled,
// leaves "确认申请" ready; confirmed, the form as it is goes.
TEST_F(FinanceTransferTest, AfterAnyFailureTheFormStaysAndTheButtonWorksAgain) {
    // `fail` brings the failure about. For the three refusals it answers a request already out;
    // for the missing network it has to run before the tap.
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::optional<std::string> banner;  // an error banner, or none
    };
    const Case cases[] = {
        {"refused",
         [&] {
             answer({{"error", "-8"}, {"msg", "转让底价不能高于代收本金"}});
         },
         "转让底价不能高于代收本金"},
        {"refused with a number",
         [&] {
             answer({{"error", 3}, {"msg", "请选择转让方式"}});
         },
         "请选择转让方式"},
        {"no message",
         [&] {
             // Without a message the error banner still shows, with empty text.
             answer({{"error", "-8"}});
         },
         ""},
        {"no network", [&] { kit::Reachability::setNetworkAvailable(false); }, "无可用网络"},
    };
    fillTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so the banner and the network state checked below
        // belong to this one.
        kit::Banner::shared()->dismiss();
        kit::Reachability::setNetworkAvailable(true);
        const bool offline = std::string(c.name) == "no network";
        if (offline) c.fail();
        const std::size_t before = transport->count();
        apply();
        // Without a network the tap is taken but no request reaches the transport.
        ASSERT_EQ(transport->count(), offline ? before : before + 1);
        if (!offline) c.fail();
        if (c.banner) {
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
            EXPECT_EQ(driver.banner().text, *c.banner);
        } else {
            EXPECT_FALSE(driver.banner().visible);
        }
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController(), form);
        EXPECT_TRUE(form->SureBtn->userInteractionEnabled);
        EXPECT_TRUE(posted.empty());
    }
    // And it does work: the next tap sends.
    kit::Reachability::setNetworkAvailable(true);
    // This application is deliberately left unanswered: it is the one the timeout below fails.
    const std::size_t before = transport->count();
    apply();
    EXPECT_EQ(transport->count(), before + 1);

    kit::Banner::shared()->dismiss();
    transport->failLast(kit::Error::timedOut());
    drain();
    const ChangeKind& application = *changeKindOf("43");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, change_words::confirming(application));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_TRUE(form->SureBtn->userInteractionEnabled);
    // Counts by operation, not by all requests, so the checks below hold whatever else may be sent
    // in between.
    const auto applications = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == Text("43") ? 1 : 0;
        return count;
    };
    // Four by now: the three refused in the table and the one that timed out. The offline case
    // sent none.
    const std::size_t lost = applications();
    // Cancelling comes first, because confirming sends. The second pass being asked again shows
    // that a cancel does not settle the lost application. In this loop `answer` is a button's
    // title and hides the fixture's answer().
    for (const std::string& answer :
         {std::string(change_words::kCancel), change_words::sendAnyway(application)}) {
        SCOPED_TRACE(answer);
        apply();
        EXPECT_EQ(applications(), lost);
        ASSERT_NE(driver.topAlert(), nullptr) << "no confirmation past the unknown outcome";
        EXPECT_EQ(driver.topAlert()->title, change_words::unknownTitle(application));
        EXPECT_FALSE(form->SureBtn->userInteractionEnabled) << "held while the person is asked";
        ASSERT_TRUE(driver.tapAlertButton(answer));
        drain();
        if (answer == change_words::kCancel) {
            EXPECT_TRUE(form->SureBtn->userInteractionEnabled) << "nothing went: the form works again";
        }
    }
    // Of the two passes only the confirmed one sent, taking the count from four to five, with the
    // title still as typed at the start.
    ASSERT_EQ(applications(), lost + 1);
    EXPECT_EQ(sent("transferTitle"), Text("个人消费周转借款债权转让"));
    EXPECT_TRUE(posted.empty());
}

// The lists lie over the window, a row per choice, 20 under the box's top,
// and follow the box as the form scrolls and as the way moves the period box.
TEST_F(FinanceTransferTest, OpenListsFollowTheirBoxes) {
    // The expected place is worked out from the box in window coordinates, so scrolling is already
    // in it. At 30 a row, the way list is 60 high and the period list 150.
    auto listUnder = [&](const std::shared_ptr<kit::ComboBox>& box) {
        const kit::Rect shown = box->convertRect(box->bounds(), window.get());
        return kit::Rect(shown.x(), shown.y() + 20, shown.width(),
                         30 * static_cast<double>(box->rows().size()));
    };
    ASSERT_TRUE(driver.openComboBox(form->comboBox));
    // Ends back at 0, so a list that follows in one direction only would be caught.
    for (const double offset : {0.0, 40.0, 95.0, 0.0}) {
        driver.scroll(form->scrollView, kit::Point{0, offset});
        // Only the way list is open, yet both boxes must report a frame that keeps up; the view
        // itself is checked for the open one.
        for (const auto& box : {form->comboBox, form->dateBox}) {
            ASSERT_TRUE(box->listFrame().has_value()) << offset;
            EXPECT_EQ(*box->listFrame(), listUnder(box)) << offset;
        }
        EXPECT_EQ(form->comboBox->listView()->frame(), listUnder(form->comboBox)) << offset;
    }
    // The directed way lowers the period box by 35, so its list has to open from the new place,
    // with the scroll on top of that.
    ASSERT_TRUE(driver.pickComboRow(form->comboBox, 1));
    driver.scroll(form->scrollView, kit::Point{0, 30});
    ASSERT_TRUE(driver.openComboBox(form->dateBox));
    EXPECT_EQ(form->dateBox->listView()->frame(), listUnder(form->dateBox));
    EXPECT_EQ(form->dateBox->listView()->frame().height(), 150);
}

TEST_F(FinanceTransferTest, TheBarOpensTheBidAndGoesBack) {
    const auto& right = navigation->navigationBar()->rightItemViews();
    ASSERT_EQ(right.size(), 1u);
    ASSERT_TRUE(driver.tap(right[0]));
    drain();
    driver.advance(1);
    // The cast gives null if some other screen is on top, which the next check reports before the
    // fields are read.
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2001");
    EXPECT_EQ(detail->stateNum, 5);
    // Brings the form back without animation, so the left item read next is the form's own and
    // leads to the opener.
    navigation->popViewController(false);
    drain();

    const auto& back = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

// The bid opened over the form with an application on its way: the
// application goes on, and "确认申请" sends nothing more until its answer,
// heard while the bid showed, came back refused.
TEST_F(FinanceTransferTest, OpeningTheBidLeavesTheApplicationGoing) {
    // Gives positions rather than a count, so the first application can still be watched and
    // answered once it may no longer be the newest request.
    auto applications = [&] {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == Text("43")) found.push_back(i);
        }
        return found;
    };
    fillTitle();
    apply();
    ASSERT_EQ(applications().size(), 1u);
    const std::size_t first = applications()[0];
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    driver.advance(1);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_FALSE(transport->wasCancelled(first));
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(driver.tapButton(FinanceTransferViewController::kApplyTitle));  // still on its way
    drain();
    EXPECT_EQ(applications().size(), 1u);
    // Covers the form a second time, so the refusal arrives while the bid is showing.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    driver.advance(1);
    // Answered by its position: answer() would reply to whichever request is newest.
    transport->respond(first, 200, "text/plain", Json{{"error", "-8"}, {"msg", "系统繁忙"}}.dump());
    drain();
    EXPECT_EQ(driver.banner().text, "系统繁忙");
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(form->SureBtn->userInteractionEnabled);
    apply();
    EXPECT_EQ(applications().size(), 2u);
}

TEST_F(FinanceTransferTest, ReturnAndATouchOnTheFormEndTheTyping) {
    ASSERT_TRUE(driver.type(form->transferBP, "100"));
    EXPECT_TRUE(form->transferBP->isFirstResponder());
    ASSERT_TRUE(driver.pressReturn(form->transferBP));
    EXPECT_FALSE(form->transferBP->isFirstResponder());
    ASSERT_TRUE(driver.type(form->transferReason, "理由"));
    // The form's free space: the control under everything in the scroll view.
    std::shared_ptr<kit::View> freeSpace;
    // Keeps the first subview whose class name is exactly "UIControl"; later matches are passed
    // over.
    for (const auto& view : form->scrollView->subviews()) {
        if (!freeSpace && view->className() == "UIControl") freeSpace = view;
    }
    ASSERT_TRUE(driver.tap(freeSpace));
    EXPECT_FALSE(form->transferReason->isFirstResponder());
}

}  // namespace
}  // namespace finance_transfer_view_controller_test
}  // namespace mw

/*
 * Tests a table of questions put to a borrower, one section per question, with the first answer
 * and a numbered badge in each row. A reply fills the list at once, but the table reloads 1.5
 * seconds after the send, so the tests move a simulated clock between answering and looking at
 * rows. Pulling down empties the list and sends again, which leaves the table's sections and the
 * list out of step until that reload. The ask and tender operations depend on a logged-in user,
 * whom the fixture leaves out until logIn() is called.
 */
#include "invest/ask_borrower_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/ask_borrower_cell.h"
#include "invest/ask_question_view_controller.h"
#include "invest/questions.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace ask_borrower_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2024-07-01 15:30:00 UTC.
constexpr double kHalfPastThree = 1719847800000.0;

// A discarded value leaves the "bidAnswerList" key out altogether, while a null is written as
// null, so both cases can be tested. The time is nested: an object under "time" holds the
// milliseconds under a second "time".
Json question(const std::string& content, const Json& answers) {
    Json item = {{"content", content}, {"name", "li***"}, {"time", {{"time", kHalfPastThree}}}};
    if (!answers.is_discarded()) item["bidAnswerList"] = answers;
    return item;
}

Json answerList(std::initializer_list<const char*> texts) {
    Json list = Json::array();
    for (const char* text : texts) list.push_back({{"content", text}, {"time", {{"time", kHalfPastThree}}}});
    return list;
}

// A successful reply with `count` answered questions "问题1" ….
Json questions(int count) {
    // Counting starts at 1, so "问题1" is in section 0 and each text ends in the number its badge
    // should show.
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(question("问题" + std::to_string(i), answerList({"回答"})));
    return {{"error", "-1"}, {"msg", ""}, {"questionList", list}};
}

class AskBorrowerTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // Resetting the application first means that a test starts with no user from an earlier one.
    // The window must be key and visible before screens are pushed, so that they are laid out and
    // can be tapped.
    AskBorrowerTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner and the application are shared objects, so they are cleared here and do not carry
    // a message or a logged-in user into the next test.
    ~AskBorrowerTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Both ids are set before the push, because the load starts as the screen comes up and sends
    // the borrow id with it.
    void open(const std::string& id = "2004") {
        screen = kit::make<AskBorrowerViewController>();
        screen->setBorrowId(id);
        screen->setBidUserIdSign("88");
        navigation->pushViewController(screen, false);
        drain();
    }
    // Delivers the reply without moving the clock, so the list is filled but the table still shows
    // its old sections.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // The reply, then the reload 1.5 s after the send.
    void answerAndReload(const Json& reply) {
        answer(reply);
        // The delay counts from the send, but the clock has not moved when the answer follows the
        // send directly, so advancing by the full delay just reaches the reload.
        driver.advance(AskBorrowerViewController::kReloadDelay);
    }
    // Forces the layout first, since a table makes its cells while laying out. The result is null
    // if the table has no such cell at that place, so check it where that can happen.
    std::shared_ptr<AskBorrowerCell> cell(int section) {
        screen->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AskBorrowerCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    // Finds the badge by the controller's tag inside the row's content view, and gives null if no
    // label has that tag.
    std::shared_ptr<kit::Label> badge(const std::shared_ptr<AskBorrowerCell>& row) {
        return std::dynamic_pointer_cast<kit::Label>(
            row->contentView()->viewWithTag(AskBorrowerViewController::kBadgeTag));
    }
    // Installs an application delegate that holds a user. This is what turns the login alert of
    // the ask and tender operations into the opening of their screens.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    std::shared_ptr<kit::RefreshHeader> header() const { return kit::RefreshHeader::of(*screen->listView); }

    // Fixes the device's zone to UTC, so that the expected times do not depend on the machine. It
    // is declared before the window and the screens, so it is in force before they are made and is
    // released after them.
    kit::ScopedDeviceTimeZone utc{kit::TimeZone::fixed(0)};
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Must stay above the navigation, whose initializer uses it: members are initialized in the
    // order of their declaration.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<AskBorrowerViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(AskBorrowerTest, LoadsAtOnceWithoutAUserAndShowsEachQuestionWithItsFirstAnswer) {
    open("2004");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("13"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("borrowId"), Text("2004"));
    // Nobody is logged in, so the request must leave the "id" parameter out and not send it empty.
    EXPECT_FALSE(sent.parameter("id"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "向借款人提问");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    // The button is 100 wide and centred on a width of 375, which puts its left edge at 187.5 - 50
    // = 137.5.
    EXPECT_EQ(screen->askButton->frame(), kit::Rect(375.0 / 2 - 50, 8, 100, 25));

    Json reply = questions(3);
    reply["questionList"][0] = question("利率怎么算？", answerList({"按月计息", "第二个回答"}));
    // This is 55,800,000 ms, or 15.5 hours, before the usual time. Midnight must print as 00,
    // which a 12-hour clock would show as 12.
    reply["questionList"][1]["time"] = {{"time", 1719792000000.0}};  // 00:00 UTC
    answerAndReload(reply);
    // Each question is a section with a single row, so the section number is the position in the
    // list and the row is 0 throughout.
    ASSERT_EQ(screen->listView->numberOfSections(), 3);
    EXPECT_EQ(screen->listView->numberOfRowsInSection(2), 1);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 100);
    EXPECT_EQ(screen->listView->rectForHeaderInSection(1).height(), 2);

    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->questionLabel->text(), "利率怎么算？");
    EXPECT_EQ(first->answerLabel->text(), "按月计息");
    EXPECT_EQ(first->questionName->text(), "li***");
    // The 24-hour clock: half past three in the afternoon is 15:30.
    EXPECT_EQ(first->timeLabel->text(), "2024-07-01 15:30:00");
    EXPECT_EQ(first->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell(1)->timeLabel->text(), "2024-07-01 00:00:00");
    EXPECT_EQ(badge(first)->text(), "1");
    EXPECT_EQ(badge(cell(2))->text(), "3");

    // A tap only deselects.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), screen);
}

// Calls the conversion directly, without a screen, as the cases differ only in the shape of the
// answers.
TEST_F(AskBorrowerTest, AnswersMissingNullEmptyOrOddShowNoReply) {
    struct Case {
        const char* name;
        Json answers;  // discarded: the key is missing
        const char* shown;
    };
    // Anything but a list with entries gives the no-answer text. In the last case there is an
    // answer but its content is null, so the row shows an empty text and not the no-answer text.
    const Case cases[] = {
        {"empty", Json::array(), Questions::kNoAnswer},
        {"missing", Json(Json::value_t::discarded), Questions::kNoAnswer},
        {"null", nullptr, Questions::kNoAnswer},
        {"an object", {{"content", "不是列表"}}, Questions::kNoAnswer},
        {"a text", "回答", Questions::kNoAnswer},
        {"several", answerList({"第一", "第二", "第三"}), "第一"},
        {"an answer without content", Json::array({{{"content", nullptr}}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Questions record = Questions::fromQuestion(Json(question("问", c.answers)));
        EXPECT_EQ(record.answerStr, c.shown);
        EXPECT_EQ(record.question, "问");
    }
    // Members missing, null or of the wrong kind read as empty text.
    const Questions odd =
        Questions::fromQuestion(Json({{"content", nullptr}, {"name", 7}, {"time", "today"}}));
    EXPECT_EQ(odd.question, "");
    // A number is not dropped but turned into its digits, so 7 becomes "7".
    EXPECT_EQ(odd.answerName, "7");
    EXPECT_EQ(odd.answerTime, "");
}

TEST_F(AskBorrowerTest, AQuestionListNullMissingEmptyOrOddGivesNoSections) {
    struct Case {
        const char* name;
        Json reply;
    };
    Json odd = questions(0);
    odd["questionList"] = Json::array({nullptr, "文本", question("留下", Json::array())});
    const Case cases[] = {
        {"null", {{"error", "-1"}, {"questionList", nullptr}}},
        {"missing", {{"error", -1}}},
        {"empty", questions(0)},
        {"an object", {{"error", "-1"}, {"questionList", {{"content", "问"}}}}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerAndReload(questions(2));
        // Checking for two sections first shows that the zero below comes from the new reply and
        // not from a table that never filled.
        ASSERT_EQ(screen->listView->numberOfSections(), 2);
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        answerAndReload(c.reply);
        EXPECT_TRUE(screen->listDataArr.empty());
        EXPECT_EQ(screen->listView->numberOfSections(), 0);
        EXPECT_FALSE(header()->isRefreshing());
        // Sends the request that the next round's first answer replies to. After the last round it
        // is the one answered with the odd list.
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    }
    // Entries that are not question objects are passed over.
    answerAndReload(odd);
    // The null and the plain text are skipped without leaving gaps, so the third entry becomes
    // section 0.
    ASSERT_EQ(screen->listDataArr.size(), 1u);
    EXPECT_EQ(cell(0)->questionLabel->text(), "留下");
    EXPECT_EQ(cell(0)->answerLabel->text(), Questions::kNoAnswer);
}

// The table reloads 1.5 s after the send whatever the reply; one that comes
// later fills the list but shows at the next reload only.
TEST_F(AskBorrowerTest, TheTableReloadsOneAndAHalfSecondsAfterTheSend) {
    open();
    answer(questions(2));
    // The list is full as soon as the reply arrives, while the table shows nothing until the clock
    // has gone 1.4 + 0.1 = 1.5 seconds past the send.
    EXPECT_EQ(screen->listDataArr.size(), 2u);
    driver.advance(1.4);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
    driver.advance(0.1);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);

    // A late reply.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The pull empties the list at once, before a reply comes.
    EXPECT_TRUE(screen->listDataArr.empty());
    EXPECT_TRUE(header()->isRefreshing());
    driver.advance(1.5);
    // The refresh ends with the delayed reload and does not wait for the reply, which is still
    // outstanding here.
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
    answer(questions(4));
    EXPECT_EQ(screen->listDataArr.size(), 4u);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);

    // The next reload shows what the next reply brings.
    kit::NotificationCenter::defaultCenter().post(AskBorrowerViewController::kRefreshNotification);
    drain();
    // The three requests are the opening, the pull and the notification, so posting it loads again
    // just as a pull does.
    EXPECT_EQ(transport->count(), 3u);
    answerAndReload(questions(1));
    // The new reply replaces the four late questions, which never reached the table.
    EXPECT_EQ(screen->listView->numberOfSections(), 1);

    // A transport failure shows nothing; the table still reloads.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The pull has already emptied the list, so after this failure the reload brings the table
    // down to no sections.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    driver.advance(1.5);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
    EXPECT_FALSE(header()->isRefreshing());
}

// Covers the time when the table still counts twelve sections but the list behind them is empty. A
// row asked for then must check its index against the list and not read past its end.
TEST_F(AskBorrowerTest, RowsBeyondTheEmptiedListShowEmpty) {
    open();
    answerAndReload(questions(12));
    ASSERT_EQ(screen->listView->numberOfSections(), 12);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    ASSERT_TRUE(screen->listDataArr.empty());
    // Until the reload the table still has twelve sections; rows scrolled
    // into view meanwhile are asked for and show nothing.
    driver.scroll(screen->listView, {0, 700});
    screen->listView->layoutIfNeeded();
    const auto rows = screen->listView->visibleCells();
    // Without this check the loop below could pass by looking at no rows at all.
    ASSERT_FALSE(rows.empty());
    for (const auto& visible : rows) {
        auto row = std::dynamic_pointer_cast<AskBorrowerCell>(visible);
        ASSERT_NE(row, nullptr);
        // With a 2-point header and a 100-point row per section, an offset of 700 falls in section
        // 6 (700 / 102 is about 6.9). Earlier rows may still hold the texts they got before the
        // pull.
        if (screen->listView->indexPathForCell(*row)->section < 6) continue;  // shown before the pull
        EXPECT_EQ(row->questionLabel->text(), "");
        EXPECT_EQ(row->answerLabel->text(), "");
        EXPECT_TRUE(badge(row)->hidden);
    }
    // Reused rows take the badge again.
    answerAndReload(questions(12));
    // Scrolling to the top and down again sends the rows through reuse. A row whose badge was
    // hidden while the list was empty must show it again with its new number.
    driver.scroll(screen->listView, {0, 0});
    driver.scroll(screen->listView, {0, 700});
    for (const auto& visible : screen->listView->visibleCells()) {
        auto row = std::dynamic_pointer_cast<AskBorrowerCell>(visible);
        const int section = screen->listView->indexPathForCell(*row)->section;
        EXPECT_FALSE(badge(row)->hidden);
        EXPECT_EQ(badge(row)->text(), std::to_string(section + 1));
        EXPECT_EQ(row->questionLabel->text(), "问题" + std::to_string(section + 1));
    }
}

TEST_F(AskBorrowerTest, ARefusalKeepsTheListAndNoNetworkSendsNothing) {
    open();
    answerAndReload(questions(2));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The pull emptied the list; a refusal leaves it so.
    answer({{"error", "3"}, {"msg", "系统繁忙"}, {"questionList", questions(5)["questionList"]}});
    auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "系统繁忙");
    // The refusal brings five questions along, so an empty list shows that the code is checked
    // before the list is read.
    EXPECT_TRUE(screen->listDataArr.empty());
    driver.advance(1.5);
    // Removes "系统繁忙", so that the banner read below belongs to the missing network.
    kit::Banner::shared()->dismiss();

    const auto sent = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    // Comparing with the count taken before the pull shows that no request went out, whatever was
    // sent earlier in the test.
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The delayed reload runs even though nothing was sent, and it is what ends the refresh here.
    driver.advance(1.5);
    EXPECT_FALSE(header()->isRefreshing());
    kit::Reachability::setNetworkAvailable(true);

    // Leaving cancels the load silently.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    kit::Banner::shared()->dismiss();
    // The request of the last pull is still open when the screen is popped, and the drain gives
    // its cancellation the chance to report before the banner is checked.
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(driver.banner().visible);
}

// Taps the same button twice, first without a user and then with one. The first tap must leave the
// screen in place under an alert, the second must push the form.
TEST_F(AskBorrowerTest, TheFormOpensForAUserOnly) {
    open("2004");
    answerAndReload(questions(1));
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    // The alert is closed before the second attempt, so that the button can be reached again.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    logIn();
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    auto form = std::dynamic_pointer_cast<AskQuestionViewController>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(navigation->lastOperationAnimated());
    // Both ids given to this screen must be handed on, as the form has no other source for them in
    // this test.
    EXPECT_EQ(form->borrowId, "2004");
    EXPECT_EQ(form->bidUserIdSign, "88");
}

// Follows the same path as the question form: an alert and no change of screen without a user, an
// animated push with one. The tender screen is checked for the borrow id alone.
TEST_F(AskBorrowerTest, TheTenderOperationOpensTheTenderScreenAnimatedForAUser) {
    open("2004");
    answerAndReload(questions(1));
    // No control of the page sends tenderBtnClick, so it is called directly.
    screen->tenderBtnClick();
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    logIn();
    screen->tenderBtnClick();
    drain();
    // The cast gives null if another screen is on top, so the next check also covers the type of
    // the screen that opened.
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    EXPECT_TRUE(navigation->lastOperationAnimated());
    EXPECT_EQ(tender->borrowId, "2004");
}

}  // namespace
}  // namespace ask_borrower_view_controller_test
}  // namespace mw

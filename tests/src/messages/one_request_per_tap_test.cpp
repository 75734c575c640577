#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "messages/borrowimg_questions_view_controller.h"
#include "messages/in_box_view_controller.h"
#include "messages/mail_view_controller.h"
#include "messages/out_box_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "messages/sm_detail_view_controller.h"
#include "messages/system_message_view_controller.h"
#include "messages/write_mail_view_controller.h"
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

// A page of three letters.
Json letters() {
    Json rows = Json::array();
    for (int id : {9301, 9302, 9303}) {
        rows.push_back({{"id", id},
                        {"title", "回款咨询"},
                        {"read_status", "未读"},
                        {"time", {{"time", 1720051200000.0}}},
                        {"content", "下期回款预计月底到账。"}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", 3}, {"page", {{"page", rows}}}};
}

// A page of three questions about the user's loans.
Json questions() {
    Json rows = Json::array();
    for (int id : {9501, 9502, 9503}) {
        rows.push_back(
            {{"id", id}, {"bidId", 2004}, {"name", "wu_qi"}, {"content", "借款人的月收入大概是多少？"}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", 3}, {"list", {{"page", rows}}}};
}

// The demo user logged in, each screen pushed onto a navigation container in
// a window of its own.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() { refusedReply = {{"error", "-8"}, {"msg", "请稍后再试"}}; }

    // A new delegate for each screen.
    void resetRow() override {
        kit::Application::shared().reset();
        logIn();
    }

    // ---- The screens

    void writeLetter() {
        auto letter = screenAs<SendMessageViewController>();
        ASSERT_TRUE(testing::tapAndType(driver, letter->titleField, "你好"));
        ASSERT_TRUE(testing::tapAndType(driver, letter->contentView, "转让价格可以商量。"));
    }
    void writeHubLetter() {
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
        advance(1);
        write = screenAs<MailViewController>()->writeMailView;
        ASSERT_TRUE(testing::tapAndType(driver, write->nameField, "chen_ming"));
        ASSERT_TRUE(testing::tapAndType(driver, write->titleField, "回款"));
        ASSERT_TRUE(testing::tapAndType(driver, write->contentView, "已收到，谢谢"));
    }
    // The inbox in edit mode, its first letter chosen.
    void chooseInboxLetter() {
        kit::testing::Driver bar(navigation->navigationBar());
        ASSERT_TRUE(bar.tapButton("编辑"));
        advance(MessageListViewController::kEditAnimation);
        ASSERT_TRUE(driver.tapRow(screenAs<MessageListViewController>()->listView, 0));
    }
    bool markUnread() {
        return driver.tap(screenAs<MessageListViewController>()->markBtn) &&
               driver.tapActionSheetButton("标记为未读");
    }
    // The box in edit mode with its first row chosen, reached from wherever
    // the box stands: a delete sent takes the table out of editing, and a
    // page read back ends edit mode.
    bool chooseFirstRow() {
        auto box = screenAs<MessageListViewController>();
        kit::testing::Driver bar(navigation->navigationBar());
        if (!box->listView->isEditing()) {
            if (box->editStatus && !bar.tapButton("取消")) return false;
            if (!bar.tapButton("编辑")) return false;
            advance(MessageListViewController::kEditAnimation);
        }
        const auto chosen = box->listView->indexPathsForSelectedRows();
        return std::find(chosen.begin(), chosen.end(), kit::IndexPath{0, 0}) != chosen.end() ||
               driver.tapRow(box->listView, 0);
    }
    bool markFirstRow(const char* how) {
        return chooseFirstRow() && driver.tap(screenAs<MessageListViewController>()->markBtn) &&
               driver.tapActionSheetButton(how);
    }
    bool deleteFirstRow() {
        if (!chooseFirstRow() || !driver.tap(screenAs<MessageListViewController>()->deleteBtn)) return false;
        return !driver.topAlert() || driver.tapAlertButton("确定");
    }
    bool swipeAwayFirstRow() {
        auto list = screenAs<MessageListViewController>()->listView;
        return driver.swipeRow(list, 0) && driver.confirmDelete(list);
    }
    bool deleteMessage() {
        return driver.tap(screenAs<SMDetailViewController>()->deleteBtn) && driver.tapAlertButton("确定");
    }

    std::shared_ptr<WriteMailViewController> write;
};

// Every action changes the server's records, each harmlessly when repeated:
// after a lost reply the person is told it did not finish, and the next tap
// sends again. The message's page also reads back what its action changes
// (the message standing at its position).
std::vector<OneRequestPerTapTest::Screen> screens() {
    const OneRequestPerTapTest::Screen rows[] = {
        {.name = "a letter to a named user",
         .make =
             [] {
                 auto letter = kit::make<SendMessageViewController>();
                 letter->borrowName = "zhao_lei";
                 return letter;
             },
         .fill = [](auto& t) { t.writeLetter(); },
         .tap =
             [](auto& t) {
                 return t.driver.tap(t.template screenAs<SendMessageViewController>()->submitButton);
             },
         .operations = {"80"},
         .leavesAfter = SendMessageViewController::kPopDelay},
        {.name = "the mail hub's letter",
         .make = [] { return kit::make<MailViewController>(); },
         .fill = [](auto& t) { t.writeHubLetter(); },
         .tap = [](auto& t) { return t.driver.tap(t.write->confirmButton); },
         .operations = {"80"}},
        {.name = "marking inbox letters unread",
         .make = [] { return kit::make<InBoxViewController>(); },
         .loads = {{InBoxViewController::kListOperation, letters()}},
         .fill = [](auto& t) { t.chooseInboxLetter(); },
         .tap = [](auto& t) { return t.markUnread(); },
         .operations = {"86"}},
        {.name = "deleting the message shown",
         .make =
             [] {
                 auto detail = kit::make<SMDetailViewController>();
                 detail->setIndex(1);
                 return detail;
             },
         .loads = {{"136",
                    {{"error", "-1"},
                     {"page", {{"title", "回款通知"}, {"time", {{"time", 1719901845000LL}}}, {"id", 57}}},
                     {"index", 1},
                     {"up", false},
                     {"down", true}}}},
         .tap = [](auto& t) { return t.deleteMessage(); },
         .operations = {"82"},
         .readsBack = {"136"}},
    };
    return {std::begin(rows), std::end(rows)};
}

// Two taps before any answer send one request; a refused one lets the next
// tap send again; an accepted one on a screen that then leaves lets nothing
// more go in the moments before it has gone.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    for (const auto& screen : screens()) expectOneRequestPerTap(screen, {.firstTapSendsOne = true});
}

// Its reply heard while covered counts; timed out or cut off after the server
// acted, the person is told it did not finish, and the next tap sends again.
TEST_F(OneRequestPerTapTest, ALostReplyIsSaidAndTheNextTapSendsAgain) {
    for (const auto& screen : screens()) expectLostReplyKeepsTheActionShut(screen);
}

// A box's mark or delete whose reply is lost may have acted: the person is
// told it did not finish, the box reads its first page back by itself without
// covering the list, and the next tap sends again at once.
TEST_F(OneRequestPerTapTest, ALostMarkOrDeleteIsSaidAndTheNextTapSendsAgainAtOnce) {
    const Screen screens[] = {
        {.name = "marking system messages read",
         .make = [] { return kit::make<SystemMessageViewController>(); },
         .shown = testing::Shown::MenuContent,
         .loads = {{SystemMessageViewController::kListOperation, letters()}},
         .tap = [](auto& t) { return t.markFirstRow("标记为已读"); },
         .operations = {SystemMessageViewController::kMarkReadOperation},
         .readsBack = {SystemMessageViewController::kListOperation}},
        {.name = "swiping a system message away",
         .make = [] { return kit::make<SystemMessageViewController>(); },
         .shown = testing::Shown::MenuContent,
         .loads = {{SystemMessageViewController::kListOperation, letters()}},
         .tap = [](auto& t) { return t.swipeAwayFirstRow(); },
         .operations = {SystemMessageViewController::kDeleteOperation},
         .readsBack = {SystemMessageViewController::kListOperation}},
        {.name = "marking inbox letters unread",
         .make = [] { return kit::make<InBoxViewController>(); },
         .loads = {{InBoxViewController::kListOperation, letters()}},
         .tap = [](auto& t) { return t.markFirstRow("标记为未读"); },
         .operations = {"86"},
         .readsBack = {InBoxViewController::kListOperation}},
        {.name = "deleting an inbox letter",
         .make = [] { return kit::make<InBoxViewController>(); },
         .loads = {{InBoxViewController::kListOperation, letters()}},
         .tap = [](auto& t) { return t.deleteFirstRow(); },
         .operations = {InBoxViewController::kDeleteOperation},
         .readsBack = {InBoxViewController::kListOperation}},
        {.name = "deleting an outbox letter",
         .make = [] { return kit::make<OutBoxViewController>(); },
         .loads = {{OutBoxViewController::kListOperation, letters()}},
         .tap = [](auto& t) { return t.deleteFirstRow(); },
         .operations = {OutBoxViewController::kDeleteOperation},
         .readsBack = {OutBoxViewController::kListOperation}},
        {.name = "deleting a question",
         .make = [] { return kit::make<BorrowimgQuestionsViewController>(); },
         .loads = {{BorrowimgQuestionsViewController::kListOperation, questions()}},
         .tap = [](auto& t) { return t.deleteFirstRow(); },
         .operations = {BorrowimgQuestionsViewController::kDeleteOperation},
         .readsBack = {BorrowimgQuestionsViewController::kListOperation}},
    };
    for (const auto& screen : screens) {
        expectOneRequestPerTap(screen, {.firstTapSendsOne = true});
        expectLostReplyKeepsTheActionShut(screen);
    }
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw

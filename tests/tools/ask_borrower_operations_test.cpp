// Questions to a borrower (13, 14) and reports (69) against the shipped demo
// data, and the question screens of the client against the stand-in server.

#include "ask_borrower_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "app/app_delegate.h"
#include "data_files.h"
#include "demo_account.h"
#include "invest/ask_borrower_cell.h"
#include "invest/ask_borrower_view_controller.h"
#include "invest/ask_question_view_controller.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace ask_borrower_operations_test {
namespace {

using Json = nlohmann::json;

// 2024-07-01 15:30:00 UTC.
constexpr std::chrono::milliseconds kNow{1719847800000};

// Requests go through the registry as the operations see them, with no server between. registry_
// is declared last and so is destroyed first, before the operations_ that were added to it.
class AskBorrowerOperationsTest : public ::testing::Test {
  protected:
    // Operation 13's data supplies the questions and the profile supplies the demo lender's id and
    // name. The clock is fixed at kNow so that the time of a new question can be compared exactly.
    AskBorrowerOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)),
          operations_(data_.operations().at("13"), data_.account()["profile"],
                      [] { return std::chrono::system_clock::time_point(kNow); }) {
        operations_.addTo(registry_);
    }

    // Picks the handler by the OPT value in the query itself. The lookup is dereferenced
    // unchecked, so OPT has to be one of the numbers added by operations_.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json questions(const std::string& borrowId) {
        return call({{"OPT", "13"}, {"body", ""}, {"borrowId", borrowId}});
    }
    // Returns the reply to the question, not the changed list; a test calls questions afterwards
    // to see the effect.
    Json ask(const std::string& borrowId, const std::string& userId, const std::string& text) {
        return call({{"OPT", "14"},
                     {"body", ""},
                     {"borrowId", borrowId},
                     {"bidUserIdSign", "88"},
                     {"id", userId},
                     {"questions", text}});
    }
    // Sends sign empty, which makes this a report on a bid. Reports on a transfer carry a sign and
    // are built by hand in their own test.
    Json report(const std::string& bidId, const std::string& userId, const std::string& reason) {
        return call({{"OPT", "69"},
                     {"body", ""},
                     {"bidIdSign", bidId},
                     {"id", userId},
                     {"bidUserIdSign", "88"},
                     {"reason", reason},
                     {"sign", ""}});
    }

    DataFiles data_;
    DemoAccount account_;
    AskBorrowerOperations operations_;
    OperationRegistry registry_;
};

// Pins the shape of the shipped data as well as the handler: bid 2004 has three questions, one of
// them with an empty answer list and the first with two answers or more. Other tests here count
// from those three.
TEST_F(AskBorrowerOperationsTest, TheDemoBidsHaveAnsweredAndUnansweredQuestions) {
    const Json reply = questions("2004");
    EXPECT_EQ(reply["error"], "-1");
    const Json& list = reply["questionList"];
    ASSERT_EQ(list.size(), 3u);
    int unanswered = 0;
    for (const auto& item : list) {
        EXPECT_TRUE(item["content"].is_string());
        EXPECT_TRUE(item["name"].is_string());
        // The time is an object with an integer inside it, in milliseconds as the comparison with
        // kNow further down shows.
        EXPECT_TRUE(item["time"]["time"].is_number_integer());
        ASSERT_TRUE(item["bidAnswerList"].is_array());
        if (item["bidAnswerList"].empty()) ++unanswered;
    }
    EXPECT_EQ(unanswered, 1);
    EXPECT_GE(list[0]["bidAnswerList"].size(), 2u);
    EXPECT_EQ(questions("2001")["questionList"].size(), 2u);
    // A bid without questions, or none at all, has an empty list.
    for (const char* bid : {"2002", "9999", ""}) {
        const Json empty = questions(bid);
        EXPECT_EQ(empty["error"], "-1") << bid;
        EXPECT_EQ(empty["questionList"], Json::array()) << bid;
    }
}

// New questions go to the front, so the one asked last is at index 0 and the shipped ones move
// back: 3 shipped + 2 asked = 5, with the first shipped one now at index 2.
TEST_F(AskBorrowerOperationsTest, AQuestionShowsFirstUnansweredUnderTheAskersName) {
    const Json reply = ask("2004", "10086", "可以提前还款吗？");
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    ask("2004", "20001", "第二个问题");
    // Goes to a bid whose list was empty. It must not count towards the five of 2004, and it makes
    // the single entry of 2002 checked at the end.
    ask("2002", "10086", "另一个标");

    const Json list = questions("2004")["questionList"];
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]["content"], "第二个问题");
    // 20001 is not the profile's id, so the name is made from the id; 10086 is, and gets the
    // profile's name.
    EXPECT_EQ(list[0]["name"], "用户20001");
    EXPECT_EQ(list[1]["content"], "可以提前还款吗？");
    EXPECT_EQ(list[1]["name"], "demo");
    // Exact because the fixture's clock stands still.
    EXPECT_EQ(list[1]["time"]["time"], kNow.count());
    EXPECT_EQ(list[1]["bidAnswerList"], Json::array());
    // Compares the whole entry with the shipped one, so asking must leave older questions and
    // their answers untouched.
    EXPECT_EQ(list[2], data_.operations().at("13")["questions"]["2004"][0]);
    EXPECT_EQ(questions("2002")["questionList"].size(), 1u);
}

// The same input goes to 14 and 69, which share the checks on bid and user but word the missing
// text differently.
TEST_F(AskBorrowerOperationsTest, QuestionsAndReportsNeedAKnownBidAUserAndAText) {
    struct Case {
        const char* bid;
        const char* user;
        const char* text;
        const char* refusal;  // nullptr: accepted
    };
    // Each refused row has one thing wrong, so the message shows which check caught it. An empty
    // refusal marks the rows where the two operations answer with different messages. Text of
    // spaces and a line break counts as no text.
    const Case cases[] = {
        {"2004", "10086", "文本", nullptr},
        {"9999", "10086", "文本", "借款标不存在"},
        {"", "10086", "文本", "借款标不存在"},
        {"2004", "", "文本", "请先登录"},
        {"2004", "10086", "", ""},
        {"2004", "10086", "  \n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bid) + "/" + c.user + "/" + c.text);
        // Taken anew for each row because the accepted one lengthens the list: 3 becomes 4 in the
        // first row and has to stay 4 through the refused ones.
        const std::size_t before = questions("2004")["questionList"].size();
        const Json asked = ask(c.bid, c.user, c.text);
        const Json reported = report(c.bid, c.user, c.text);
        if (c.refusal == nullptr) {
            EXPECT_EQ(asked["error"], "-1");
            EXPECT_EQ(reported["error"], "-1");
            EXPECT_EQ(questions("2004")["questionList"].size(), before + 1);
            continue;
        }
        EXPECT_EQ(asked["error"], ServiceReply::kRefused);
        EXPECT_EQ(reported["error"], ServiceReply::kRefused);
        // nullptr has already left the loop through continue, so reading the first character is
        // valid here.
        if (*c.refusal != '\0') {
            EXPECT_EQ(asked["msg"], c.refusal);
            EXPECT_EQ(reported["msg"], c.refusal);
        } else {
            EXPECT_EQ(asked["msg"], "请输入提问内容");
            EXPECT_EQ(reported["msg"], "请填写举报原因");
        }
        EXPECT_EQ(questions("2004")["questionList"].size(), before);
    }
    // One of the six rows is accepted, so one report is kept; a refused report must not be stored.
    ASSERT_EQ(operations_.reports().size(), 1u);
    // The stored report has no sign key although an empty one was sent, and OPT and body are left
    // out too.
    EXPECT_EQ(operations_.reports()[0],
              Json({{"bidIdSign", "2004"}, {"id", "10086"}, {"bidUserIdSign", "88"}, {"reason", "文本"}}));
}

// A transfer is reported through the same operation as a bid; which of the two ids is filled
// decides what is checked. The sign 9001 is accepted although bidIdSign is empty, while leaving
// both empty is refused as an unknown bid.
TEST_F(AskBorrowerOperationsTest, ATransferReportNamesTheTransferAsSignWithBidIdSignEmpty) {
    struct Case {
        const char* bidIdSign;
        const char* sign;
        const char* user;
        const char* reason;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {"", "9001", "10086", "虚假转让", nullptr},
        {"", "", "10086", "虚假转让", "借款标不存在"},
        {"", "9001", "", "虚假转让", "请先登录"},
        {"", "9001", "10086", " ", "请填写举报原因"},
        // With both named it is a bid's report, whose bid must exist.
        {"9999", "9001", "10086", "虚假转让", "借款标不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bidIdSign) + "/" + c.sign + "/" + c.user + "/" + c.reason);
        const Json reply = call({{"OPT", "69"},
                                 {"body", ""},
                                 {"sign", c.sign},
                                 {"id", c.user},
                                 {"bidUserIdSign", "U77"},
                                 {"bidIdSign", c.bidIdSign},
                                 {"reason", c.reason}});
        if (c.refusal == nullptr) {
            EXPECT_EQ(reply["error"], "-1");
            EXPECT_EQ(reply["msg"], "举报成功，我们会尽快核实");
        } else {
            EXPECT_EQ(reply["error"], ServiceReply::kRefused);
            EXPECT_EQ(reply["msg"], c.refusal);
        }
    }
    // The first of the five rows is the accepted one. Unlike a bid's report it keeps the sign, and
    // it keeps bidIdSign as an empty text.
    ASSERT_EQ(operations_.reports().size(), 1u);
    EXPECT_EQ(operations_.reports()[0], Json({{"bidIdSign", ""},
                                              {"sign", "9001"},
                                              {"id", "10086"},
                                              {"bidUserIdSign", "U77"},
                                              {"reason", "虚假转让"}}));
}

// The client's list and form against the server: the list shows the demo
// questions, a question asked in the form shows first after the reload.
class AskBorrowerScreens : public testing::StandInTestCase {
  protected:
    // Clears what an earlier test left in the shared application before setting this one's
    // delegate. The user's id is needed for asking, since a question without one is refused.
    AskBorrowerScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~AskBorrowerScreens() override { kit::Application::shared().reset(); }

    // The main loop wakes for replies, not for timers: the list reloads on a
    // timer, so the wait looks again every few milliseconds.

    std::string questionShown(const std::shared_ptr<mw::AskBorrowerViewController>& list, int section) {
        // Lays the list out first, so that the cell asked for next reflects the current data.
        list->listView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<mw::AskBorrowerCell>(
            list->listView->cellForRowAtIndexPath({section, 0}));
        // The cast gives null both when there is no cell at that place and when it is of another
        // type. Either way the text is empty, and the comparison fails instead of the test
        // crashing.
        return cell ? cell->questionLabel->text() : "";
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

// Follows one question from the form through the server and back into the list. Each question is a
// section of its own, so the section count tells how many have arrived.
TEST_F(AskBorrowerScreens, AQuestionAskedInTheFormShowsInTheList) {
    auto list = kit::make<mw::AskBorrowerViewController>();
    // Both ids are set before the push, so the page has them by the time it appears.
    list->setBorrowId("2004");
    list->setBidUserIdSign("88");
    navigation->pushViewController(list, false);
    // Three is the number of questions shipped for bid 2004.
    ASSERT_TRUE(waitFor([&] { return list->listView->numberOfSections() == 3; }));
    EXPECT_EQ(questionShown(list, 0), "请问借款用途是什么？资金到账后多久开始使用？");

    ASSERT_TRUE(driver.tapButton("提问"));
    // Declared outside the wait because the condition assigns it and the typing below uses it. The
    // cast gives null as long as the list is still on top.
    std::shared_ptr<mw::AskQuestionViewController> form;
    ASSERT_TRUE(waitFor([&] {
        form = std::dynamic_pointer_cast<mw::AskQuestionViewController>(navigation->topViewController());
        // The form's button has the same title as the one just tapped in the list. Waiting until
        // the transition is over keeps the second tap from meeting a screen that is still
        // changing.
        return form != nullptr && !navigation->isTransitioning();
    }));
    ASSERT_TRUE(driver.type(form->questionView, "还款来源是什么？"));
    ASSERT_TRUE(driver.tapButton("提问"));
    // 3 shipped + 1 asked = 4, reached once the list has reloaded.
    ASSERT_TRUE(waitFor([&] { return list->listView->numberOfSections() == 4; }));
    // The form must have closed by itself and left the same list object on top.
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(questionShown(list, 0), "还款来源是什么？");
}

}  // namespace
}  // namespace ask_borrower_operations_test
}  // namespace standin

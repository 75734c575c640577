#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "invest/ask_question_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/collection_financial_details_view_controller.h"
#include "invest/report_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_robot_flags.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/ui/button.h"
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

// A bid as operation 11 answers it, for both bid details.
Json loadedBid() {
    return {{"error", "-1"},
            {"borrowTitle", "车辆抵押短期周转"},
            {"schedules", 24.69},
            {"borrowAmount", "500000.00"},
            {"annualRate", "12.5"},
            {"borrowid", 88003},
            {"bidUserIdSign", "u-sign-77"},
            {"bidIdSign", "b-sign-2003"},
            {"borrowername", "张三"},
            {"borrowStatus", 2},
            {"attentionId", ""},
            {"attentionBidId", ""},
            {"currenttime", "2024-07-01 15:00:00"},
            {"remainTime", nullptr}};
}

// A bid detail of either kind, for the bid.
template <class Detail>
std::shared_ptr<kit::ViewController> bidDetail(const std::string& borrowId) {
    auto screen = kit::make<Detail>();
    screen->borrowID = borrowId;
    return screen;
}

// The bid screens whose actions change the server's records, each shown as
// its opener shows it, for a logged-in user.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() { serveTime(R"({"time":"2024-07-01 15:00:00"})"); }
    ~OneRequestPerTapTest() override { TenderRobotFlags::reset(); }

    void resetRow() override { TenderRobotFlags::reset(); }
    // A button of the opener's, the way a follow or favourite button would send.
    std::shared_ptr<kit::Button> sender() const {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setTitle("+关注", kit::ControlState::Normal);
        return button;
    }
};

// Each shown as its opener shows it.
const OneRequestPerTapTest::Screen kScreens[] = {
    // A refusal takes the HUD away; an accepted tender reloads the terms,
    // whose reply takes it away before the screen has gone. Past a lost
    // tender the terms are read again under the HUD: the person taps once
    // they have come.
    {.name = "the tender",
     .make =
         [] {
             auto screen = kit::make<TenderOnceViewController>();
             screen->borrowId = "2001";
             return screen;
         },
     .loads = {{"15",
                {{"error", "-1"},
                 {"availableBalance", "36520.75"},
                 {"title", "个人消费周转借款"},
                 {"deadline", "3月"},
                 {"annualRate", "12"},
                 {"paymentMode", "按月付息，到期还本"},
                 {"hasUserUseRate", true},
                 {"needAmount", "27250.00"},
                 {"isDealPassword", 0},
                 {"minTenderedSum", "100"}}}},
     .tap =
         [](auto& f) {
             f.answerLoads();
             return f.tapAndConfirm("确认投标");
         },
     .operations = {"16"},
     .leavesAfter = TenderOnceViewController::kReturnDelay,
     .readsBack = {"15"}},
    // The question and the report have nothing to read back: harmless to
    // repeat, a lost one goes again at once.
    {.name = "a question to the borrower",
     .make =
         [] {
             auto screen = kit::make<AskQuestionViewController>();
             screen->borrowId = "2004";
             screen->bidUserIdSign = "88";
             return screen;
         },
     .fill =
         [](auto& f) {
             auto form = f.template screenAs<AskQuestionViewController>();
             ASSERT_TRUE(testing::tapAndType(f.driver, form->questionView, "可以提前还款吗？"));
         },
     .tap = [](auto& f) { return f.driver.tapButton("提问"); },
     .operations = {"14"},
     .leavesAfter = AskQuestionViewController::kPopDelay},
    {.name = "reporting a bid",
     .make =
         [] {
             auto screen = kit::make<ReportViewController>();
             screen->bidIdSign = "2004";
             screen->bidUserIdSign = "88";
             return screen;
         },
     .fill =
         [](auto& f) {
             auto report = f.template screenAs<ReportViewController>();
             ASSERT_TRUE(testing::tapAndType(f.driver, report->reasonView, "借款人失联"));
         },
     .tap = [](auto& f) { return f.driver.tapButton("举   报"); },
     .operations = {"69"},
     .leavesAfter = ReportViewController::kPopDelay},
    // No control of the bid detail sends these two: called as a button would.
    {.name = "following the borrower of a bid",
     .make = [] { return bidDetail<BorrowingDetailsViewController>("2003"); },
     .loads = {{"11", loadedBid()}},
     .tap =
         [](auto& f) {
             f.template screenAs<BorrowingDetailsViewController>()->attentionBtnClick(*f.sender());
             return true;
         },
     .operations = {"71", "150"},
     .readsBack = {"11"}},
    {.name = "keeping a bid",
     .make = [] { return bidDetail<BorrowingDetailsViewController>("2003"); },
     .loads = {{"11", loadedBid()}},
     .tap =
         [](auto& f) {
             f.template screenAs<BorrowingDetailsViewController>()->collectBtnClick(*f.sender());
             return true;
         },
     .operations = {"72", "153"},
     .readsBack = {"11"}},
    // Its load names no user, so it cannot tell a follow or a keep: harmless
    // to repeat, a lost one goes again at once.
    {.name = "following the borrower on the second bid detail",
     .make = [] { return bidDetail<CollectionFinancialDetailsViewController>("2004"); },
     .loads = {{"11", loadedBid()}},
     .tap = [](auto& f) { return f.driver.tapButton("+加关注"); },
     .operations = {"71"}},
    {.name = "keeping a bid on the second bid detail",
     .make = [] { return bidDetail<CollectionFinancialDetailsViewController>("2004"); },
     .loads = {{"11", loadedBid()}},
     .tap = [](auto& f) { return f.driver.tap(f.driver.findByImage("collection")); },
     .operations = {"72"}},
    // The form as an earlier opening left it; the load answers only after
    // the first start, and its reply must not let a second one through.
    {.name = "starting the tender robot",
     .make =
         [] {
             TenderRobotFlags::shared().formEmpty = false;
             return kit::make<TenderRobotViewController>();
         },
     .shown = testing::Shown::Presented,
     .loads = {{"63",
                {{"error", "-1"},
                 {"balance", 12345.5},
                 {"robotStatus", 0},
                 {"loanType", Json::array({"1"})},
                 {"creditLevelList", Json::array()},
                 {"robot",
                  {{"id", 31},
                   {"valid_type", 0},
                   {"valid_date", 2},
                   {"min_period", 2},
                   {"max_period", 6},
                   {"amount", "500"}}}}}},
     .loadsLate = true,
     .tap = [](auto& f) { return f.driver.tap(f.template screenAs<TenderRobotViewController>()->startBtn); },
     .operations = {"62", "64"},
     .readsBack = {"63"}},
};

TEST_F(OneRequestPerTapTest, AnActionSendsOneRequestUntilItsReplyAndNoneAfterTheScreenIsDone) {
    // Each case on the screen opened anew.
    for (const auto& screen : kScreens) expectOneRequestPerTap(screen, {.freshScreenEachCase = true});
}

// Its reply lost, covered, timed out or cut off after the server acted: the
// person is told, and the ledger of changes answers the next tap. A tender
// goes again only past a confirmation naming the lost one; a harmless change
// (a question, a report, a follow, a keep, the robot's switch) goes again at
// once.
TEST_F(OneRequestPerTapTest, ALostReplyIsToldAndTheLedgerAnswersTheNextTap) {
    for (const auto& screen : kScreens) expectLostReplyKeepsTheActionShut(screen);
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw

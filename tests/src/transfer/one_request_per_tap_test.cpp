#include <gtest/gtest.h>

#include <memory>

#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"
#include "transfer/finance_transfer_view_controller.h"
#include "transfer/push_alert_view.h"
#include "transfer/report_two_view_controller.h"
#include "transfer/tranfering_debt_view_controller.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;

// A transfer as operation 31 answers it.
Json loadedTransfer() {
    return {{"error", "-1"},
            {"creditorTitle", "个人消费周转借款债权转让"},
            {"sign", "dt-sign-9001"},
            {"debtUserIdSign", "du-sign-3301"},
            {"borrowername", "李明华"},
            {"remainTime", nullptr}};
}

std::shared_ptr<kit::ViewController> transferDetail() {
    auto screen = kit::make<DetailsOfCreditorViewController>();
    screen->creditorId = "9001";
    return screen;
}

// The transfer screens whose actions change the server's records, each
// pushed as its opener pushes it, for a logged-in user.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() { serveTime(R"({"time":"2024-07-01 15:00:00"})"); }
};

TEST_F(OneRequestPerTapTest, AnActionSendsOneRequestUntilItsReplyAndNoneAfterTheScreenIsDone) {
    const Screen screens[] = {
        {.name = "a bid on a transfer",
         .make =
             [] {
                 auto screen = kit::make<AuctionViewController>();
                 screen->creditorId = "9001";
                 return screen;
             },
         .loads = {{"33",
                    {{"error", "-1"},
                     {"availableBalance", "5000"},
                     {"principal", "1000"},
                     {"auctionBasePrice", "950"},
                     {"payPassword", "1"},
                     {"isDealPassword", "0"}}}},
         .tap = [](auto& f) { f.driver.tapButton("立即竞拍"); },
         .operations = {"34"},
         .leavesAfter = AuctionViewController::kReturnDelay},
        {.name = "the transfer application",
         .make =
             [] {
                 auto screen = kit::make<FinanceTransferViewController>();
                 screen->investId = 3101;
                 screen->bidAmount = "5137.50";
                 screen->borrowID = "2001";
                 return screen;
             },
         .fill =
             [](auto& f) {
                 auto form = f.template screenAs<FinanceTransferViewController>();
                 ASSERT_TRUE(f.driver.type(form->transferTitle, "个人消费周转借款债权转让"));
             },
         .tap = [](auto& f) { f.driver.tapButton(FinanceTransferViewController::kApplyTitle); },
         .operations = {"43"},
         .leavesAfter = 0.0},
        {.name = "raising a bid",
         .make =
             [] {
                 auto screen = kit::make<AssigneeingDebtViewController>();
                 screen->signId = "as-8202";
                 screen->sign = "ts-8302";
                 return screen;
             },
         .loads = {{"55",
                    {{"error", "-1"},
                     {"assigneeWay", 2},
                     {"collectCapital", "5000.00"},
                     {"hightestBid", "5150.00"},
                     {"offerPrice", "5100.00"}}}},
         .tap =
             [](auto& f) {
                 f.driver.tapButton("加价");
                 auto card = f.driver.template find<PushAlertView>();
                 if (!card) return;
                 f.driver.advance(0.25);
                 EXPECT_TRUE(f.driver.type(card->alertnewPriceTF, "5200"));
                 EXPECT_TRUE(f.driver.tap(card->leftBtn));
                 f.driver.advance(0.25);
             },
         .operations = {"58"},
         .leavesAfter = 0.0},
        {.name = "closing a deal",
         .make =
             [] {
                 auto screen = kit::make<TranferingDebtViewController>();
                 screen->sign = "ts-8102";
                 return screen;
             },
         .loads = {{"47", {{"error", "-1"}, {"bidRemainTime", nullptr}, {"hightestBid", "1500.00"}}}},
         .tap = [](auto& f) { f.tapAndConfirm("成交"); },
         .operations = {"158"},
         .leavesAfter = TranferingDebtViewController::kLeaveDelay},
        {.name = "following the transferring user",
         .make = transferDetail,
         .loads = {{"31", loadedTransfer()}},
         .tap = [](auto& f) { f.driver.tapButton("+加关注"); },
         .operations = {"71", "150"}},
        {.name = "keeping the transfer",
         .make = transferDetail,
         .loads = {{"31", loadedTransfer()}},
         .tap = [](auto& f) { f.driver.tap(f.driver.findByImage("no_collection")); },
         .operations = {"73", "154"}},
        {.name = "reporting the transferring user",
         .make =
             [] {
                 auto screen = kit::make<ReportTwoViewController>();
                 screen->bidIdSign = "dt-sign-9001";
                 screen->debtUserIdSign = "du-sign-3301";
                 return screen;
             },
         .fill =
             [](auto& f) {
                 auto report = f.template screenAs<ReportTwoViewController>();
                 ASSERT_TRUE(testing::tapAndType(f.driver, report->reasonView, "卖家失联"));
             },
         .tap = [](auto& f) { f.driver.tapButton("举   报"); },
         .operations = {"69"},
         .leavesAfter = ReportViewController::kPopDelay},
        // Accepting and turning down the same offer are one answer.
        {.name = "answering a directed offer",
         .make =
             [] {
                 auto screen = kit::make<DirectionalTransferViewController>();
                 screen->signId = "ts-8304";
                 screen->maxOfferPrice = "1200";
                 return screen;
             },
         .tap = [](auto& f) { f.tapAndConfirm("接受受让"); },
         .tapAgain = [](auto& f) { f.tapAndConfirm("拒绝受让"); },
         .operations = {"59", "60"},
         .leavesAfter = 0.0},
        {.name = "confirming a directed transfer",
         .make =
             [] {
                 auto screen = kit::make<ConfirmedViewController>();
                 screen->sign = "ts-8305";
                 screen->signId = "as-8205";
                 screen->maxOfferPrice = "800";
                 return screen;
             },
         .tap = [](auto& f) { f.tapAndConfirm("成 交"); },
         .operations = {"51"},
         .leavesAfter = 0.0},
    };

    // Each case on the screen opened anew.
    for (const auto& screen : screens) expectOneRequestPerTap(screen, {.freshScreenEachCase = true});
}

}  // namespace one_request_per_tap_test
}  // namespace mw

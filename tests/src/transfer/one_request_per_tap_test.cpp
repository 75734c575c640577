#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/join_vip_view_controller.h"
#include "kit/net/error.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/check_box.h"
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
namespace {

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

const OneRequestPerTapTest::Screen kScreens[] = {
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
     .tap = [](auto& f) { return f.driver.tapButton("立即竞拍"); },
     .operations = {"34"},
     .leavesAfter = AuctionViewController::kReturnDelay,
     .readsBack = {"33"}},
    // The application, the report and the directed answers have nothing
    // to read back: after a lost one, the action works again on the
    // screen opened anew.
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
     .tap = [](auto& f) { return f.driver.tapButton(FinanceTransferViewController::kApplyTitle); },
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
             if (!f.driver.tapButton("加价")) return false;
             auto card = f.driver.template find<PushAlertView>();
             if (!card) return true;
             f.driver.advance(0.25);
             const bool raised = f.driver.type(card->alertnewPriceTF, "5200") && f.driver.tap(card->leftBtn);
             f.driver.advance(0.25);
             return raised;
         },
     .operations = {"58"},
     .leavesAfter = 0.0,
     .readsBack = {"55"}},
    {.name = "closing a deal",
     .make =
         [] {
             auto screen = kit::make<TranferingDebtViewController>();
             screen->sign = "ts-8102";
             return screen;
         },
     .loads = {{"47", {{"error", "-1"}, {"bidRemainTime", nullptr}, {"hightestBid", "1500.00"}}}},
     .tap = [](auto& f) { return f.tapAndConfirm("成交"); },
     .operations = {"158"},
     .leavesAfter = TranferingDebtViewController::kLeaveDelay,
     .readsBack = {"47"}},
    {.name = "following the transferring user",
     .make = transferDetail,
     .loads = {{"31", loadedTransfer()}},
     .tap = [](auto& f) { return f.driver.tapButton("+加关注"); },
     .operations = {"71", "150"},
     .readsBack = {"31"}},
    {.name = "keeping the transfer",
     .make = transferDetail,
     .loads = {{"31", loadedTransfer()}},
     .tap = [](auto& f) { return f.driver.tap(f.driver.findByImage("no_collection")); },
     .operations = {"73", "154"},
     .readsBack = {"31"}},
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
     .tap = [](auto& f) { return f.driver.tapButton("举   报"); },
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
     .tap = [](auto& f) { return f.tapAndConfirm("接受受让"); },
     .tapAgain = [](auto& f) { return f.tapAndConfirm("拒绝受让"); },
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
     .tap = [](auto& f) { return f.tapAndConfirm("成 交"); },
     .operations = {"51"},
     .leavesAfter = 0.0},
};

TEST_F(OneRequestPerTapTest, AnActionSendsOneRequestUntilItsReplyAndNoneAfterTheScreenIsDone) {
    // Each case on the screen opened anew.
    for (const auto& screen : kScreens) expectOneRequestPerTap(screen, {.freshScreenEachCase = true});
}

// Its reply lost, covered, timed out or cut off after the server acted: the
// person is told, and the ledger of changes answers the next tap. A change a
// repeat makes twice (a bid, a raise, an application, an answer to an offer)
// goes again only past a confirmation naming the lost one; a harmless one (a
// close, a follow, a keep, a report) goes again at once.
TEST_F(OneRequestPerTapTest, ALostReplyIsToldAndTheLedgerAnswersTheNextTap) {
    for (Screen screen : kScreens) {
        // The other answer to an offer is another change to the ledger, which
        // goes at once past a lost one (the directed pages' tests hold it to
        // that): here the lost answer is tapped again.
        screen.tapAgain = nullptr;
        expectLostReplyKeepsTheActionShut(screen);
    }
}

// ---- Covered by a page of the screen's own

// The screen's row of `name`.
const OneRequestPerTapTest::Screen& screenNamed(const std::string& name) {
    for (const auto& screen : kScreens) {
        if (screen.name == name) return screen;
    }
    throw std::invalid_argument("no row " + name);
}

// The first of the two link rows of a creditor right's pages.
template <class Screen>
void openTheRightsDetails(OneRequestPerTapTest& t, std::shared_ptr<kit::TableView> Screen::*table) {
    ASSERT_TRUE(t.driver.tapRow(t.screenAs<Screen>().get()->*table, 0, 0)) << t.driver.lastRefusal();
}

const OneRequestPerTapTest::Screen kVipApplication = {
    .name = "a VIP application",
    .make = [] { return kit::make<JoinVipViewController>(); },
    .shown = testing::Shown::PresentedInAppContainer,
    .loads = {{"151",
               {{"error", "-1"},
                {"vipFee", 30},
                {"vipMinTimeLength", 1},
                {"vipMinTimeType", 2},
                {"vipTimeType", 2}}},
              {"27", {{"error", "-1"}, {"content", "<p>会员服务条款</p>"}}}},
    .fill =
        [](auto& t) {
            auto form = t.template screenAs<JoinVipViewController>();
            ASSERT_TRUE(t.driver.type(form->openTime, "2"));
            ASSERT_TRUE(t.driver.tick(form->agreeProtocol));
        },
    .tap =
        [](auto& t) { return t.driver.tap(t.template screenAs<JoinVipViewController>()->confirmationBtn); },
    .operations = {"26"}};

// A screen whose action may be left out while the user opens one of the
// screen's own links over it.
struct CoveredByALink {
    const OneRequestPerTapTest::Screen& screen;
    // A tap on the link: a page of the screen's own comes over it.
    OneRequestPerTapTest::Step link;
    // The pause after an accepted answer before the screen has gone.
    double leavesAfter;
};

const CoveredByALink kCoveredByALink[] = {
    {screenNamed("raising a bid"),
     [](auto& t) { openTheRightsDetails(t, &AssigneeingDebtViewController::tableView); }, 0},
    {screenNamed("the transfer application"),
     [](auto& t) {
         const auto& right = t.navigation->navigationBar()->rightItemViews();
         ASSERT_EQ(right.size(), 1u);
         ASSERT_TRUE(t.driver.tap(right[0])) << t.driver.lastRefusal();
     },
     FinanceTransferViewController::kSuccessDelay},
    {screenNamed("answering a directed offer"),
     [](auto& t) { openTheRightsDetails(t, &DirectionalTransferViewController::detailsTable); }, 0},
    {screenNamed("confirming a directed transfer"),
     [](auto& t) { openTheRightsDetails(t, &ConfirmedViewController::detailsTable); }, 0},
    {kVipApplication,
     [](auto& t) { ASSERT_TRUE(t.driver.tapButton("会员服务条款")) << t.driver.lastRefusal(); },
     JoinVipViewController::kCloseDelay},
};

// The action out, the user opens a link of the screen's: the action goes on
// and its answer is heard under the page. Accepted, the screen goes, the page
// over it too, and nothing more is sent. Lost, the ledger of changes says so
// while the page is over the screen; once it is closed a screen with a load
// has read its state back by itself, and the next tap sends nothing until the
// person confirms past the lost action, named.
TEST_F(OneRequestPerTapTest, AnActionOutWhileALinkCoversTheScreenIsAnsweredThere) {
    for (const auto& row : kCoveredByALink) {
        SCOPED_TRACE(row.screen.name);
        {
            SCOPED_TRACE("accepted while covered");
            open(row.screen);
            EXPECT_TRUE(tap(row.screen.tap)) << "the first tap: " << driver.lastRefusal();
            answerLoads();
            const auto out = newestActionOut();
            ASSERT_TRUE(out.has_value()) << "the tap sent nothing; " << driver.lastRefusal();
            row.link(*this);
            drain();
            advance(1);
            ASSERT_NE(screenShown->navigationController()->topViewController(), screenShown)
                << "no page over it";
            EXPECT_FALSE(transport->wasCancelled(*out)) << "covering the screen cancelled its action";
            answerAction(acceptedReply);
            answerLoads();
            advance(row.leavesAfter + 1);
            EXPECT_EQ(screenShown->view()->window(), nullptr) << "the screen stayed";
            EXPECT_EQ(actionsSent(), 1u);
        }
        {
            SCOPED_TRACE("timed out while covered");
            open(row.screen);
            EXPECT_TRUE(tap(row.screen.tap)) << "the first tap: " << driver.lastRefusal();
            answerLoads();
            const auto out = newestActionOut();
            ASSERT_TRUE(out.has_value()) << "the tap sent nothing; " << driver.lastRefusal();
            const std::size_t afterAction = transport->count();
            row.link(*this);
            drain();
            advance(1);
            auto container = screenShown->navigationController();
            ASSERT_NE(container->topViewController(), screenShown) << "no page over it";
            ASSERT_TRUE(transport->isPending(*out)) << "covering the screen ended its action";
            transport->fail(*out, kit::Error::timedOut());
            drain();
            expectTold();
            container->popToViewController(screenShown, false);
            drain();
            bool asked = false;
            for (std::size_t i = afterAction; i < transport->count(); ++i) {
                const auto operation = operationOf(i);
                asked =
                    asked || (operation && std::find(row.screen.readsBack.begin(), row.screen.readsBack.end(),
                                                     *operation) != row.screen.readsBack.end());
            }
            EXPECT_EQ(asked, !row.screen.readsBack.empty()) << "what the screen read back by itself";
            answerLoads();
            const ChangeKind* kind = carriedChange(row.screen);
            ASSERT_NE(kind, nullptr);
            expectTheLedgersAnswer(*kind, row.screen.tap, 1);
        }
    }
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw

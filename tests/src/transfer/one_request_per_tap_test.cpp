#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "common/hud_manager.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"
#include "transfer/finance_transfer_view_controller.h"
#include "transfer/push_alert_view.h"
#include "transfer/report_two_view_controller.h"
#include "transfer/tranfering_debt_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;

const Json kAccepted = {{"error", "-1"}, {"msg", "操作成功"}};
const Json kRefused = {{"error", "1"}, {"msg", "系统繁忙"}};

// The transfer screens whose actions change the server's records, each
// pushed as its opener pushes it, for a logged-in user. Public, as the rows
// of the table work the screen through the fixture they are handed.
class OneRequestPerTapTest : public testing::NetTestCase {
  public:
    struct Screen {
        const char* name;
        // The screen with what its opener sets.
        std::function<std::shared_ptr<kit::ViewController>()> make;
        // The replies its loading requests get, by operation.
        std::vector<std::pair<std::string, Json>> loads;
        // What the user enters before the action (nothing when null).
        std::function<void(OneRequestPerTapTest&)> fill;
        // One tap on the action, through its confirmation where it asks one.
        std::function<void(OneRequestPerTapTest&)> tap;
        // The operations the action sends.
        std::vector<std::string> operations;
        // The pause after an accepted reply before the screen leaves, when it does.
        std::optional<double> leavesAfter = std::nullopt;
        // A second tap that differs from the first (the other answer of the same offer).
        std::function<void(OneRequestPerTapTest&)> tapAgain = nullptr;
    };

    OneRequestPerTapTest() {
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        auto app = std::make_shared<AppDelegate>();
        app->userInfo = std::make_shared<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        kit::Application::shared().setDelegate(app);
    }
    ~OneRequestPerTapTest() override {
        clearStage();
        kit::Application::shared().reset();
    }

    void clearStage() {
        transport->abandonPending();
        kit::AlertView::reset();
        kit::Banner::shared()->dismiss();
        HUDManager::reset();
    }
    // A fresh window, the screen pushed, its loads answered and the form filled.
    void open(const Screen& screen) {
        clearStage();
        shown = &screen;
        first = transport->count();
        window = kit::make<kit::Window>();
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen.make(), false);
        drain();
        answerLoads();
        kit::Banner::shared()->dismiss();
        if (screen.fill) screen.fill(*this);
    }
    void tap(const std::function<void(OneRequestPerTapTest&)>& action) {
        action(*this);
        drain();
    }
    // A tap on the button and, when a confirmation comes up, on its "确定".
    void tapAndConfirm(const std::string& title) {
        driver.tapButton(title);
        if (driver.topAlert()) driver.tapAlertButton("确定");
    }

    std::optional<std::string> operationOf(std::size_t index) const {
        return transport->request(index).parameter("OPT");
    }
    bool isAction(std::size_t index) const {
        const auto operation = operationOf(index);
        return operation && std::find(shown->operations.begin(), shown->operations.end(), *operation) !=
                                shown->operations.end();
    }
    // The screen's other replies, whenever they come.
    void answerLoads() {
        for (std::size_t i = first; i < transport->count(); ++i) {
            if (!transport->isPending(i)) continue;
            for (const auto& [operation, reply] : shown->loads) {
                if (operationOf(i) != operation) continue;
                transport->respond(i, 200, "text/plain", reply.dump());
                drain();
            }
        }
    }
    void answerAction(const Json& reply) {
        for (std::size_t i = transport->count(); i-- > first;) {
            if (!isAction(i) || !transport->isPending(i)) continue;
            transport->respond(i, 200, "text/plain", reply.dump());
            drain();
            return;
        }
        ADD_FAILURE() << "no request of the action is out";
    }
    // How many requests of the action went out since the screen opened.
    std::size_t actionsSent() const {
        std::size_t sent = 0;
        for (std::size_t i = first; i < transport->count(); ++i) sent += isAction(i) ? 1 : 0;
        return sent;
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    const Screen* shown = nullptr;
    std::size_t first = 0;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

TEST_F(OneRequestPerTapTest, AnActionSendsOneRequestUntilItsReplyAndNoneAfterTheScreenIsDone) {
    const Screen screens[] = {
        {"a bid on a transfer",
         [] {
             auto screen = kit::make<AuctionViewController>();
             screen->creditorId = "9001";
             return screen;
         },
         {{"33",
           {{"error", "-1"},
            {"availableBalance", "5000"},
            {"principal", "1000"},
            {"auctionBasePrice", "950"},
            {"payPassword", "1"},
            {"isDealPassword", "0"}}}},
         nullptr,
         [](auto& f) { f.driver.tapButton("立即竞拍"); },
         {"34"},
         AuctionViewController::kReturnDelay},
        {"the transfer application",
         [] {
             auto screen = kit::make<FinanceTransferViewController>();
             screen->investId = 3101;
             screen->bidAmount = "5137.50";
             screen->borrowID = "2001";
             return screen;
         },
         {},
         [](auto& f) {
             auto form = f.template top<FinanceTransferViewController>();
             ASSERT_TRUE(f.driver.type(form->transferTitle, "个人消费周转借款债权转让"));
         },
         [](auto& f) { f.driver.tapButton(FinanceTransferViewController::kApplyTitle); },
         {"43"},
         0.0},
        {"raising a bid",
         [] {
             auto screen = kit::make<AssigneeingDebtViewController>();
             screen->signId = "as-8202";
             screen->sign = "ts-8302";
             return screen;
         },
         {{"55",
           {{"error", "-1"},
            {"assigneeWay", 2},
            {"collectCapital", "5000.00"},
            {"hightestBid", "5150.00"},
            {"offerPrice", "5100.00"}}}},
         nullptr,
         [](auto& f) {
             f.driver.tapButton("加价");
             auto card = f.driver.template find<PushAlertView>();
             if (!card) return;
             f.driver.advance(0.25);
             EXPECT_TRUE(f.driver.type(card->alertnewPriceTF, "5200"));
             EXPECT_TRUE(f.driver.tap(card->leftBtn));
             f.driver.advance(0.25);
         },
         {"58"},
         0.0},
        {"closing a deal",
         [] {
             auto screen = kit::make<TranferingDebtViewController>();
             screen->sign = "ts-8102";
             return screen;
         },
         {{"47", {{"error", "-1"}, {"bidRemainTime", nullptr}, {"hightestBid", "1500.00"}}}},
         nullptr,
         [](auto& f) { f.tapAndConfirm("成交"); },
         {"158"},
         TranferingDebtViewController::kLeaveDelay},
        {"following the transferring user",
         [] {
             auto screen = kit::make<DetailsOfCreditorViewController>();
             screen->creditorId = "9001";
             return screen;
         },
         {{"31",
           {{"error", "-1"},
            {"creditorTitle", "个人消费周转借款债权转让"},
            {"sign", "dt-sign-9001"},
            {"debtUserIdSign", "du-sign-3301"},
            {"borrowername", "李明华"},
            {"remainTime", nullptr}}}},
         nullptr,
         [](auto& f) { f.driver.tapButton("+加关注"); },
         {"71", "150"}},
        {"keeping the transfer",
         [] {
             auto screen = kit::make<DetailsOfCreditorViewController>();
             screen->creditorId = "9001";
             return screen;
         },
         {{"31",
           {{"error", "-1"},
            {"creditorTitle", "个人消费周转借款债权转让"},
            {"sign", "dt-sign-9001"},
            {"debtUserIdSign", "du-sign-3301"},
            {"borrowername", "李明华"},
            {"remainTime", nullptr}}}},
         nullptr,
         [](auto& f) { f.driver.tap(f.driver.findByImage("no_collection")); },
         {"73", "154"}},
        {"reporting the transferring user",
         [] {
             auto screen = kit::make<ReportTwoViewController>();
             screen->bidIdSign = "dt-sign-9001";
             screen->debtUserIdSign = "du-sign-3301";
             return screen;
         },
         {},
         [](auto& f) {
             auto report = f.template top<ReportTwoViewController>();
             ASSERT_TRUE(testing::tapAndType(f.driver, report->reasonView, "卖家失联"));
         },
         [](auto& f) { f.driver.tapButton("举   报"); },
         {"69"},
         ReportViewController::kPopDelay},
        // Accepting and turning down the same offer are one answer.
        {"answering a directed offer",
         [] {
             auto screen = kit::make<DirectionalTransferViewController>();
             screen->signId = "ts-8304";
             screen->maxOfferPrice = "1200";
             return screen;
         },
         {},
         nullptr,
         [](auto& f) { f.tapAndConfirm("接受受让"); },
         {"59", "60"},
         0.0,
         [](auto& f) { f.tapAndConfirm("拒绝受让"); }},
        {"confirming a directed transfer",
         [] {
             auto screen = kit::make<ConfirmedViewController>();
             screen->sign = "ts-8305";
             screen->signId = "as-8205";
             screen->maxOfferPrice = "800";
             return screen;
         },
         {},
         nullptr,
         [](auto& f) { f.tapAndConfirm("成 交"); },
         {"51"},
         0.0},
    };

    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        const auto& again = screen.tapAgain ? screen.tapAgain : screen.tap;

        // Tapped again before the reply, whatever else the screen hears meanwhile: one request.
        open(screen);
        tap(screen.tap);
        answerLoads();
        tap(again);
        EXPECT_EQ(actionsSent(), 1u);

        // Refused: the action goes again.
        open(screen);
        tap(screen.tap);
        answerAction(kRefused);
        answerLoads();
        tap(again);
        EXPECT_EQ(actionsSent(), 2u);

        if (!screen.leavesAfter) continue;
        // Accepted: nothing more goes out in the moments before the screen has gone.
        open(screen);
        tap(screen.tap);
        answerAction(kAccepted);
        answerLoads();
        advance(*screen.leavesAfter / 2);
        tap(again);
        EXPECT_EQ(actionsSent(), 1u);
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw

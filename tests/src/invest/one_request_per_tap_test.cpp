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
#include "invest/ask_question_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/collection_financial_details_view_controller.h"
#include "invest/report_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_robot_flags.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;

const Json kAccepted = {{"error", "-1"}, {"msg", "操作成功"}};
const Json kRefused = {{"error", "1"}, {"msg", "系统繁忙"}};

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

// The bid screens whose actions change the server's records, each shown as
// its opener shows it, for a logged-in user. Public, as the rows of the table
// work the screen through the fixture they are handed.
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
        // Presented in a navigation container of its own rather than pushed.
        bool ownContainer = false;
        // Its loading replies come only after the first tap.
        bool loadsLate = false;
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
        TenderRobotFlags::reset();
        kit::Application::shared().reset();
    }

    void clearStage() {
        transport->abandonPending();
        kit::AlertView::reset();
        kit::Banner::shared()->dismiss();
        HUDManager::reset();
    }
    // A fresh window, the screen shown, its loads answered and the form filled.
    void open(const Screen& screen) {
        clearStage();
        TenderRobotFlags::reset();
        shown = &screen;
        first = transport->count();
        window = kit::make<kit::Window>();
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
        screenShown = screen.make();
        if (screen.ownContainer) {
            navigation->presentViewController(kit::make<kit::NavigationController>(screenShown), false);
        } else {
            navigation->pushViewController(screenShown, false);
        }
        drain();
        if (!screen.loadsLate) answerLoads();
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
    template <class T>
    std::shared_ptr<T> screenAs() const {
        return std::dynamic_pointer_cast<T>(screenShown);
    }
    // A button of the opener's, the way a follow or favourite button would send.
    std::shared_ptr<kit::Button> sender() const {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setTitle("+关注", kit::ControlState::Normal);
        return button;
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

    const Screen* shown = nullptr;
    std::size_t first = 0;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::ViewController> screenShown;
    kit::testing::Driver driver;
};

TEST_F(OneRequestPerTapTest, AnActionSendsOneRequestUntilItsReplyAndNoneAfterTheScreenIsDone) {
    const Screen screens[] = {
        // A refusal takes the HUD away; an accepted tender reloads the terms,
        // whose reply takes it away before the screen has gone.
        {"the tender",
         [] {
             auto screen = kit::make<TenderOnceViewController>();
             screen->borrowId = "2001";
             return screen;
         },
         {{"15",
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
         nullptr,
         [](auto& f) { f.tapAndConfirm("确认投标"); },
         {"16"},
         TenderOnceViewController::kReturnDelay},
        {"a question to the borrower",
         [] {
             auto screen = kit::make<AskQuestionViewController>();
             screen->borrowId = "2004";
             screen->bidUserIdSign = "88";
             return screen;
         },
         {},
         [](auto& f) {
             auto form = f.template screenAs<AskQuestionViewController>();
             ASSERT_TRUE(testing::tapAndType(f.driver, form->questionView, "可以提前还款吗？"));
         },
         [](auto& f) { f.driver.tapButton("提问"); },
         {"14"},
         AskQuestionViewController::kPopDelay},
        {"reporting a bid",
         [] {
             auto screen = kit::make<ReportViewController>();
             screen->bidIdSign = "2004";
             screen->bidUserIdSign = "88";
             return screen;
         },
         {},
         [](auto& f) {
             auto report = f.template screenAs<ReportViewController>();
             ASSERT_TRUE(testing::tapAndType(f.driver, report->reasonView, "借款人失联"));
         },
         [](auto& f) { f.driver.tapButton("举   报"); },
         {"69"},
         ReportViewController::kPopDelay},
        // No control of the bid detail sends these two: called as a button would.
        {"following the borrower of a bid",
         [] {
             auto screen = kit::make<BorrowingDetailsViewController>();
             screen->borrowID = "2003";
             return screen;
         },
         {{"11", loadedBid()}},
         nullptr,
         [](auto& f) {
             f.template screenAs<BorrowingDetailsViewController>()->attentionBtnClick(*f.sender());
         },
         {"71", "150"}},
        {"keeping a bid",
         [] {
             auto screen = kit::make<BorrowingDetailsViewController>();
             screen->borrowID = "2003";
             return screen;
         },
         {{"11", loadedBid()}},
         nullptr,
         [](auto& f) { f.template screenAs<BorrowingDetailsViewController>()->collectBtnClick(*f.sender()); },
         {"72", "153"}},
        {"following the borrower on the second bid detail",
         [] {
             auto screen = kit::make<CollectionFinancialDetailsViewController>();
             screen->borrowID = "2004";
             return screen;
         },
         {{"11", loadedBid()}},
         nullptr,
         [](auto& f) { f.driver.tapButton("+加关注"); },
         {"71"}},
        {"keeping a bid on the second bid detail",
         [] {
             auto screen = kit::make<CollectionFinancialDetailsViewController>();
             screen->borrowID = "2004";
             return screen;
         },
         {{"11", loadedBid()}},
         nullptr,
         [](auto& f) { f.driver.tap(f.driver.findByImage("collection")); },
         {"72"}},
        // The form as an earlier opening left it; the load answers only after
        // the first start, and its reply must not let a second one through.
        {"starting the tender robot",
         [] {
             TenderRobotFlags::shared().formEmpty = false;
             return kit::make<TenderRobotViewController>();
         },
         {{"63",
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
         nullptr,
         [](auto& f) { f.driver.tap(f.template screenAs<TenderRobotViewController>()->startBtn); },
         {"62", "64"},
         std::nullopt,
         true,
         true},
    };

    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);

        // Tapped again before the reply, whatever else the screen hears meanwhile: one request.
        open(screen);
        tap(screen.tap);
        answerLoads();
        tap(screen.tap);
        EXPECT_EQ(actionsSent(), 1u);

        // Refused: the action goes again.
        open(screen);
        tap(screen.tap);
        answerAction(kRefused);
        answerLoads();
        tap(screen.tap);
        EXPECT_EQ(actionsSent(), 2u);

        if (!screen.leavesAfter) continue;
        // Accepted: nothing more goes out in the moments before the screen has gone.
        open(screen);
        tap(screen.tap);
        answerAction(kAccepted);
        answerLoads();
        advance(*screen.leavesAfter / 2);
        tap(screen.tap);
        EXPECT_EQ(actionsSent(), 1u);
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw

#include "funds/recharge_view_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/app_delegate.h"
#include "funds/bank_info_vc.h"
#include "funds/withdraw_records_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/text.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/common/hostile_addresses.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace recharge_view_controller_test {
namespace {

using Text = std::optional<std::string>;

constexpr const char* kBalances =
    R"({"error": "-1", "msg": "", "account_sum": 1234567.5, "back_amount": "36520.75"})";
constexpr const char* kOrder = R"({"error": "-1", "msg": "", "order_id": "RC000001"})";
constexpr const char* kGateway = "http://gateway.test";

// The screen pushed, as the tender screen and the account overview push it,
// onto a container in the key window of a running application.
class RechargeTest : public testing::NetTestCase {
  protected:
    RechargeTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::Bundle::main().overrideSetting("paymentGatewayAddress", kGateway);
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~RechargeTest() override {
        advance(5);
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    std::shared_ptr<RechargeViewController> open(bool requestNet, const std::string& all = "0",
                                                 const std::string& usable = "0") {
        page->allMoney = all;
        page->usableMoney = usable;
        page->isRequestNet = requestNet;
        navigation->pushViewController(page, false);
        drain();
        return page;
    }
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Types the amount, taps 确定 and confirms it in the alert.
    void order(const std::string& amount) {
        ASSERT_TRUE(driver.type(page->writeText, amount));
        ASSERT_TRUE(driver.tapButton("确定"));
        ASSERT_NE(driver.topAlert(), nullptr);
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
    }
    std::shared_ptr<kit::PaymentCheckout> checkout() {
        advance(kit::ViewController::transitionDuration);
        auto shown = page->checkout.lock();
        return shown && shown->presentingViewController() ? shown : nullptr;
    }
    static std::string highlighted(const kit::Label& label) {
        for (const auto& run : label.attributedText()->runs()) {
            if (run.font == kit::Font::systemFont(20) && run.color == kit::Color::rgb(248, 142, 95)) {
                return kit::text::substring16(label.attributedText()->string(), run.range.location,
                                              run.range.length);
            }
        }
        return "";
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation =
        kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    std::shared_ptr<RechargeViewController> page = kit::make<RechargeViewController>();
    kit::testing::Driver driver;
};

TEST_F(RechargeTest, OpenedWithoutTheRequestFlagShowsThePassedBalancesAndSendsNothing) {
    open(false, "500", "200.5");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:500 元");
    EXPECT_EQ(highlighted(*page->allMoneyL), "500");
    EXPECT_EQ(page->usableMoneyL->attributedText()->string(), "可用金额:200.5 元");
    EXPECT_EQ(highlighted(*page->usableMoneyL), "200.5");
    EXPECT_EQ(page->reachargeType, 0);

    EXPECT_EQ(page->title(), "充值");
    const auto right = page->navigationItem()->rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Button>(right->customView)->currentTitle(), "充值记录");
    const double width = mainScreenSize().width;
    EXPECT_EQ(page->allMoneyL->frame(), kit::Rect(14, 18, width - 28, 20));
    EXPECT_EQ(page->usableMoneyL->frame(), kit::Rect(14, 46, width - 28, 20));
    EXPECT_EQ(page->writeText->frame(), kit::Rect(95, 72, width - 129, 44));
    EXPECT_EQ(page->writeText->placeholder, "请输入充值金额");
    EXPECT_EQ(page->writeText->keyboardType, kit::KeyboardType::DecimalPad);
    EXPECT_EQ(page->rechargeButton->frame(), kit::Rect(15, 161, width - 30, 45));
    EXPECT_EQ(page->bankInfoLabel->frame(), kit::Rect((width - 120) / 2, 280, 120, 12));

    // The records button opens the recharge records.
    ASSERT_TRUE(driver.tap(right->customView));
    advance(kit::ViewController::transitionDuration);
    auto records = std::dynamic_pointer_cast<WithdrawRecordsViewController>(navigation->topViewController());
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(records->isRecharge);
}

TEST_F(RechargeTest, TheBalanceReplyReplacesTheLinesWithFormattedAmounts) {
    open(true);
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("164"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    EXPECT_EQ(page->reachargeType, 1);

    answer(0, kBalances);
    EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:1,234,567.50 元");
    EXPECT_EQ(highlighted(*page->allMoneyL), "1,234,567.50");
    EXPECT_EQ(page->usableMoneyL->attributedText()->string(), "可用金额:36,520.75 元");
    EXPECT_EQ(highlighted(*page->usableMoneyL), "36,520.75");
    // The opener's values stay as they were passed.
    EXPECT_EQ(page->allMoney, "0");
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(RechargeTest, ABalanceThatIsMissingNullOrUnreadableShowsZero) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"error": "-1"})", "0.00"},
        {R"({"error": "-1", "account_sum": null})", "0.00"},
        {R"({"error": "-1", "account_sum": [1, 2]})", "0.00"},
        {R"({"error": "-1", "account_sum": {"value": 3}})", "0.00"},
        {R"({"error": "-1", "account_sum": true})", "0.00"},
        {R"({"error": "-1", "account_sum": "12.5"})", "12.50"},
    };
    for (const auto& [reply, shown] : cases) {
        page = kit::make<RechargeViewController>();
        open(true);
        answer(transport->count() - 1, reply);
        EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:" + shown + " 元") << reply;
        EXPECT_EQ(page->usableMoneyL->attributedText()->string(), "可用金额:0.00 元") << reply;
        navigation->popViewController(false);
    }
}

TEST_F(RechargeTest, AnEmptyAmountAsksForOneAndSendsNothing) {
    open(false);
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(driver.banner().text, "请输入充值金额");
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_EQ(transport->count(), 0u);
}

// The amount gets no test of its own: whatever was typed is confirmed and
// sent, and the server's refusal is shown with the form kept.
TEST_F(RechargeTest, AnyTypedAmountIsConfirmedThenSentExactlyAsTyped) {
    open(false);
    for (const std::string amount : {"0", ".", "1.2.3"}) {
        ASSERT_TRUE(testing::clearText(driver, page->writeText));
        ASSERT_TRUE(driver.type(page->writeText, amount));
        ASSERT_TRUE(driver.tapButton("确定"));
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "充值金额");
        EXPECT_EQ(alert->message, amount + " 元");
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(transport->count(), before) << amount;

        ASSERT_TRUE(driver.tapButton("确定"));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        ASSERT_EQ(transport->count(), before + 1) << amount;
        const auto& sent = transport->last();
        EXPECT_EQ(sent.parameter("OPT"), Text("168"));
        EXPECT_EQ(sent.parameter("userId"), Text("10086"));
        EXPECT_EQ(sent.parameter("amount"), Text(amount));
        EXPECT_EQ(sent.parameter("body"), std::nullopt);
        EXPECT_EQ(page->reachargeType, 2);

        answer(transport->count() - 1, R"({"error": "-8", "msg": "请输入正确的充值金额"})");
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, "请输入正确的充值金额");
        EXPECT_EQ(page->writeText->text(), amount);
        EXPECT_EQ(checkout(), nullptr);
    }
}

TEST_F(RechargeTest, AnOrderClearsTheAmountAndPresentsTheCheckoutWithItsIdInProduction) {
    open(false);
    bool clearedWhenPresented = false;
    order("500");
    answer(0, kOrder);
    clearedWhenPresented = page->writeText->text().empty();
    const auto shown = checkout();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(clearedWhenPresented);
    EXPECT_EQ(shown->token(), "RC000001");
    EXPECT_EQ(shown->operatingState(), 1);
    EXPECT_EQ(shown->delegate.lock(), page);
    EXPECT_TRUE(shown->presentedAnimated());
}

TEST_F(RechargeTest, AnOrderIdThatIsNotThereNeverOpensTheCheckout) {
    const std::vector<std::string> replies{
        R"({"error": "-1"})",
        R"({"error": "-1", "order_id": null})",
        R"({"error": "-1", "order_id": ""})",
        R"({"error": "-1", "order_id": {"id": 1}})",
        R"({"error": "-1", "order_id": [1]})",
        R"({"error": "-1", "order_id": false})",
    };
    open(false);
    for (const auto& reply : replies) {
        ASSERT_TRUE(testing::clearText(driver, page->writeText));
        order("100");
        answer(transport->count() - 1, reply);
        EXPECT_EQ(checkout(), nullptr) << reply;
        EXPECT_EQ(page->writeText->text(), "100") << reply;
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, "操作失败") << reply;
    }
    // A number is an id as good as text.
    ASSERT_TRUE(testing::clearText(driver, page->writeText));
    order("100");
    answer(transport->count() - 1, R"({"error": -1, "order_id": 8800001})");
    const auto shown = checkout();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->token(), "8800001");
}

TEST_F(RechargeTest, EachCheckoutResultShowsItsMessageAndNothingElseHappens) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1", "充值成功"},  {"10", "处理中"},  {"100", "处理中"},
        {"-1", "操作失败"}, {"0", "取消订单"}, {"2", "2"},
    };
    open(false, "5", "3");
    for (const auto& [result, message] : cases) {
        order("500");
        answer(transport->count() - 1, kOrder);
        const auto shown = checkout();
        ASSERT_NE(shown, nullptr) << result;
        const std::size_t sent = transport->count();
        shown->complete(result);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text) << result;
        EXPECT_EQ(driver.banner().text, message) << result;
        advance(kit::ViewController::transitionDuration);
        EXPECT_EQ(shown->presentingViewController(), nullptr) << result;
        EXPECT_EQ(navigation->topViewController(), page);
        // The balances are not asked for again.
        EXPECT_EQ(transport->count(), sent) << result;
        EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:5 元");
        advance(5);
    }
}

TEST_F(RechargeTest, PayingInTheCheckoutSettlesTheOrderAndShowsSuccess) {
    open(false);
    order("500");
    answer(0, kOrder);
    const auto shown = checkout();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(driver.chooseCheckoutResult(shown, "1"));
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->last().address, std::string(kGateway) + "/checkout/settle");
    EXPECT_EQ(transport->last().request.body, "order_id=RC000001");
    answer(1, R"({"error": "-1", "msg": ""})");
    EXPECT_EQ(driver.banner().text, "充值成功");
}

// A payment whose answer was lost after the gateway may have taken it is
// unknown, never "操作失败": the person is told, the balance is read anew, and
// no other order is paid until they confirm it, in an alert naming this one,
// or the recharge records show the order paid (then the next goes at once).
TEST_F(RechargeTest, APaymentWhoseAnswerWasLostIsUnknownUntilTheRecordsShowIt) {
    const auto pending = [&](const char* operation) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == Text(operation))
                found = i;
        }
        return found;
    };
    open(false);
    order("500");
    answer(0, kOrder);
    const auto shown = checkout();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(driver.chooseCheckoutResult(shown, "1"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, "网络异常，正在确认充值结果…");
    EXPECT_TRUE(pending("174").has_value()) << "the recharge records are asked for";
    advance(5);

    // Another order waits for the person's word.
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.type(page->writeText, "500"));
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    std::size_t orders = 0;
    for (std::size_t i = before; i < transport->count(); ++i)
        orders += transport->request(i).parameter("OPT") == Text("168") ? 1 : 0;
    EXPECT_EQ(orders, 0u);
    const auto asked = driver.topAlert();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, "充值结果未知");
    EXPECT_NE(asked->message.find("上一笔充值（500元，"), std::string::npos) << asked->message;
    EXPECT_NE(asked->message.find("充值记录"), std::string::npos) << asked->message;
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    // The records hold the order paid: settled, and the next order goes.
    const auto records = pending("174");
    ASSERT_TRUE(records.has_value());
    answer(*records, R"({"error": "-1", "records": [{"order_no": "RC000001", "is_completed": true}]})");
    EXPECT_EQ(driver.banner().text, "充值成功");
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    EXPECT_EQ(transport->last().parameter("OPT"), Text("168"));

    // Found done, it went: the next launch says nothing of it, least of all
    // that it never went.
    transport->abandonPending();
    ChangeLedger::forgetInMemory();
    ChangeLedger::shared();
    drain();
    ChangeLedger::shared().tellKept();
    const auto told = driver.topAlert();
    EXPECT_EQ(told, nullptr) << (told ? told->message : "");
}

// A payment still out when the application is killed is written down before
// it went: at the next launch it is unknown, the records are asked for, and a
// recharge from the screen opened anew asks first, naming it. An answered
// payment leaves nothing behind.
TEST_F(RechargeTest, APaymentOutWhenTheApplicationIsKilledIsUnknownAtTheNextLaunch) {
    open(false);
    order("500");
    answer(0, kOrder);
    auto shown = checkout();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(driver.chooseCheckoutResult(shown, "1"));
    ASSERT_EQ(transport->last().address, std::string(kGateway) + "/checkout/settle");

    // Killed while the settlement is out (nothing of it runs on: the screen
    // is never let go), and launched again.
    transport->abandonPending();
    const auto killed = page;
    ChangeLedger::forgetInMemory();
    navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    window->setRootViewController(navigation);
    page = kit::make<RechargeViewController>();
    const std::size_t launched = transport->count();
    open(false);
    std::size_t records = 0;
    for (std::size_t i = launched; i < transport->count(); ++i)
        records += transport->request(i).parameter("OPT") == Text("174") ? 1 : 0;
    EXPECT_EQ(records, 1u) << "the recharge records are asked for at the screen's appearance";

    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.type(page->writeText, "500"));
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    for (std::size_t i = before; i < transport->count(); ++i)
        EXPECT_NE(transport->request(i).parameter("OPT"), Text("168")) << "an order past the unknown payment";
    const auto asked = driver.topAlert();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, "充值结果未知");
    EXPECT_NE(asked->message.find("上一笔充值（500元，"), std::string::npos) << asked->message;
    ASSERT_TRUE(driver.tapAlertButton("仍要充值"));
    drain();
    EXPECT_EQ(transport->last().parameter("OPT"), Text("168"));

    // Paid and answered: the next launch finds nothing of it out; the payment
    // the person went past stays, to be settled by the records.
    answer(transport->count() - 1, kOrder);
    shown = checkout();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(driver.chooseCheckoutResult(shown, "1"));
    answer(transport->count() - 1, R"({"error": "-1", "msg": ""})");
    EXPECT_EQ(driver.banner().text, "充值成功");
    const auto kept = ChangeLedger::shared().entries();
    ASSERT_EQ(kept.size(), 1u);
    ChangeLedger::forgetInMemory();
    ChangeLedger::shared();
    // Read off the main loop.
    drain();
    const auto relaunched = ChangeLedger::shared().entries();
    ASSERT_EQ(relaunched.size(), 1u);
    EXPECT_EQ(relaunched[0].id, kept[0].id);
}

// Each reply is read by the request that produced it: the balances that
// arrive after an order was sent still fill the lines and open no checkout.
TEST_F(RechargeTest, ABalanceReplyAfterAnOrderWasSentIsStillReadAsBalances) {
    open(true);
    order("500");
    ASSERT_EQ(transport->count(), 2u);
    answer(0, R"({"error": "-1", "account_sum": "10", "back_amount": "5", "order_id": "X"})");
    EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:10.00 元");
    EXPECT_EQ(checkout(), nullptr);
    EXPECT_EQ(page->writeText->text(), "500");
    answer(1, kOrder);
    ASSERT_NE(checkout(), nullptr);
    EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:10.00 元");
}

TEST_F(RechargeTest, FailuresNoNetworkAndCancellation) {
    open(true);
    answer(0, R"({"error": "-8", "msg": "请先登录"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请先登录");
    EXPECT_EQ(page->allMoneyL->attributedText()->string(), "资金总额:0 元");
    advance(5);

    order("500");
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, "网络异常");
    EXPECT_EQ(page->writeText->text(), "500");
    // The account read back after the lost order.
    ASSERT_EQ(transport->last().parameter("OPT"), Text("164"));
    answer(transport->count() - 1, kBalances);
    advance(5);

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    advance(5);

    // Leaving cancels the balances still in flight, which shows nothing, but
    // not an order: the server may be taking it already.
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    const std::size_t order = transport->count() - 1;
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(transport->wasCancelled(order));
    EXPECT_FALSE(driver.banner().visible);

    auto again = kit::make<RechargeViewController>();
    again->isRequestNet = true;
    navigation->pushViewController(again, false);
    drain();
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(transport->count() - 1));
    EXPECT_FALSE(driver.banner().visible);
}

// The records and the bank limits pushed over the screen while an order is
// out: the order goes on, and "确定" back on the screen orders nothing more
// until its answer has come.
TEST_F(RechargeTest, AnOrderOutWhileTheScreensLinksCoverItIsNotRepeated) {
    open(true);
    answer(0, kBalances);
    order("200");
    ASSERT_EQ(transport->count(), 2u);
    const auto orders = [this] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == Text("168") ? 1 : 0;
        return count;
    };
    const std::function<bool()> links[] = {
        [this] { return driver.tap(navigation->navigationBar()->rightItemViews().at(0)); },
        [this] { return driver.tap(page->bankInfoLabel); },
    };
    for (const auto& link : links) {
        ASSERT_TRUE(link()) << driver.lastRefusal();
        advance(kit::ViewController::transitionDuration);
        ASSERT_NE(navigation->topViewController(), page);
        EXPECT_FALSE(transport->wasCancelled(1));
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(navigation->topViewController(), page);
        ASSERT_TRUE(driver.tapButton("确定"));
        EXPECT_EQ(driver.topAlert(), nullptr);
        drain();
        EXPECT_EQ(orders(), 1u);
    }

    // Its refusal lets the user order again.
    answer(1, R"({"error": "-3", "msg": "充值金额有误"})");
    EXPECT_EQ(driver.banner().text, "充值金额有误");
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    EXPECT_EQ(orders(), 2u);
}

TEST_F(RechargeTest, WithoutAUserThePageAsksForALoginAndOrdersNothing) {
    app->userInfo = nullptr;
    open(true);
    // The balance request has already left, for nobody.
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("userId"), Text(""));
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_EQ(page->rechargewebView, nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    order("500");
    EXPECT_EQ(transport->count(), 1u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
}

TEST_F(RechargeTest, TheRechargePageLoadsOutOfSight) {
    open(false);
    const auto web = page->rechargewebView;
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->superview(), nullptr);
    EXPECT_TRUE(web->scalesPageToFit);
    EXPECT_EQ(web->request().url, "http://server.test/front/account/rechargeApp");
    EXPECT_FALSE(page->authed);
    EXPECT_EQ(transport->count(), 0u);
    // Plain addresses go on without a probe.
    EXPECT_TRUE(web->navigate(kit::WebRequest("http://server.test/front/account/other")));
    EXPECT_EQ(transport->count(), 0u);
}

// The recharge page comes from the network: its links open only web
// addresses, and a secure one in capitals waits for the check as well.
TEST_F(RechargeTest, LinksInThePageOpenOnlyWebAddresses) {
    open(false);
    const auto web = page->rechargewebView;
    for (const auto& address : mw::testing::hostileAddresses())
        EXPECT_FALSE(web->navigate(kit::WebRequest(address))) << address;
    EXPECT_EQ(web->request().url, "http://server.test/front/account/rechargeApp");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(web->navigate(kit::WebRequest("HTTPS://pay.server.test/recharge")));
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(web->request().url, "http://server.test/front/account/rechargeApp");
}

// A secure address is held back and its server asked through the platform's
// session, which checks the certificate: only a server that passes is
// loaded, and nothing is trusted without that check.
TEST_F(RechargeTest, ASecureAddressLoadsOnlyAfterItsServerPassedTheChecks) {
    open(false);
    const auto web = page->rechargewebView;
    const kit::WebRequest secure("https://pay.server.test/recharge?id=1");
    EXPECT_FALSE(web->navigate(secure));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().request.url, secure.url);
    EXPECT_EQ(transport->last().request.method, "GET");
    EXPECT_EQ(page->originRequest, secure);
    EXPECT_FALSE(page->authed);
    EXPECT_NE(web->request().url, secure.url);

    // A failed check (the transport's failure) loads nothing and trusts nothing.
    transport->failLast(
        kit::Error::net(kit::Error::Unknown, "SSL peer certificate or SSH remote key was not OK"));
    drain();
    EXPECT_FALSE(page->authed);
    EXPECT_NE(web->request().url, secure.url);
    EXPECT_FALSE(web->navigate(secure));
    ASSERT_EQ(transport->count(), 2u);

    // A server that answers (whatever its status) has passed: the held page loads.
    transport->respondLast(302, "text/html", "");
    drain();
    EXPECT_TRUE(page->authed);
    EXPECT_EQ(web->request().url, secure.url);
    // From then on secure addresses go straight on.
    EXPECT_TRUE(web->navigate(kit::WebRequest("https://pay.server.test/next")));
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(RechargeTest, AProbeStillRunningWhenTheScreenGoesIsDropped) {
    open(false);
    EXPECT_FALSE(page->rechargewebView->navigate(kit::WebRequest("https://pay.server.test/")));
    navigation->popViewController(false);
    page.reset();
    advance(1);
    EXPECT_TRUE(transport->wasCancelled(0));
}

TEST_F(RechargeTest, TheBankLinkPushesTheLimitsTitledForTheRecharge) {
    open(false);
    ASSERT_TRUE(driver.tap(page->bankInfoLabel));
    advance(kit::ViewController::transitionDuration);
    const auto limits = std::dynamic_pointer_cast<BankInfoVC>(navigation->topViewController());
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->title(), "宝付充值说明");
    EXPECT_EQ(transport->count(), 0u);
}

// A touch on the page outside the field puts the amount's keyboard away (the
// page takes such a touch with or without a keyboard up); the amount stays,
// and the button and the link still take their taps.
TEST_F(RechargeTest, ATouchBesideTheFieldPutsTheKeyboardAway) {
    open(false);
    ASSERT_TRUE(driver.type(page->writeText, "100"));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(driver.tapFreeSpace(page->view())) << driver.lastRefusal();
    EXPECT_FALSE(page->writeText->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(page->writeText->text(), "100");
    ASSERT_TRUE(driver.tapFreeSpace(page->view())) << driver.lastRefusal();
    EXPECT_FALSE(kit::Keyboard::isVisible());

    ASSERT_TRUE(driver.tap(page->writeText));
    ASSERT_TRUE(driver.tapButton("确定"));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "100 元");
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    ASSERT_TRUE(driver.tap(page->writeText));
    ASSERT_TRUE(driver.tap(page->bankInfoLabel));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<BankInfoVC>(navigation->topViewController()), nullptr);
}

}  // namespace
}  // namespace recharge_view_controller_test
}  // namespace mw

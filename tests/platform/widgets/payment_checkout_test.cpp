/*
 * Tests the payment checkout from the presenting screen's side, with a scripted transport in the
 * gateway's place. Payer presents a checkout and writes down what reaches it, and a test then ends
 * the payment through the driver, which presses a result button, or through complete(), which
 * reports directly. Given a gateway and a token, choosing "1" first sends a settlement and reports
 * only when the test has answered it and drained the queue; the other buttons report at once.
 * After reporting, the checkout dismisses itself, which closed() confirms once the transition has
 * run.
 */
#include "kit/widgets/payment_checkout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/window.h"

namespace kit {
namespace payment_checkout_test {
namespace {

using testing::SentRequest;

constexpr const char* kGateway = "http://gateway.test";

// A screen that presents a checkout and writes down what it reports; like the
// client's screens it neither closes the checkout nor keeps it.
class Payer : public ViewController, public PaymentCheckoutDelegate {
  public:
    // The returned pointer is a second owner beside the presentation, so a test that wants the
    // checkout gone has to reset it too.
    std::shared_ptr<PaymentCheckout> pay(const std::string& token, int state) {
        auto checkout = make<PaymentCheckout>(token, state, sharedAs<Payer>());
        presentViewController(checkout, true);
        return checkout;
    }
    std::function<bool()> willSettle(const std::string& token) override {
        settlements.push_back(token);
        return writeDown;
    }
    // What the checkout runs before the settlement goes, if anything.
    std::function<bool()> writeDown;
    void callBack(const std::string& result) override {
        results.push_back(result);
        // Notes whether the checkout was still presented at the moment of the report, which shows
        // that it reports before it closes.
        presentedWhenReported.push_back(presentedViewController() != nullptr);
    }
    // The tokens it was warned of before their settlement went.
    std::vector<std::string> settlements;
    std::vector<std::string> results;
    std::vector<bool> presentedWhenReported;
};

class PaymentCheckoutTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Bundle::main().overrideSetting("paymentGatewayAddress", kGateway);
        Bundle::main().overrideSetting("paymentTestGatewayAddress", "");
        window->setRootViewController(payer);
        window->makeKeyAndVisible();
    }
    void TearDown() override { advance(ViewController::transitionDuration); }

    std::shared_ptr<PaymentCheckout> open(const std::string& token = "RC100001",
                                          int state = PaymentCheckout::kProductionState) {
        auto checkout = payer->pay(token, state);
        advance(ViewController::transitionDuration);
        return checkout;
    }
    // Not a plain query: it moves the clock on by a transition, so that a dismissal just begun has
    // ended when it looks. The looping tests also rely on this before they open the next checkout.
    bool closed() {
        advance(ViewController::transitionDuration);
        return payer->presentedViewController() == nullptr;
    }

    // Declared before the payer and so destroyed after it, which keeps the transport there for a
    // checkout the payer lets go of at the end.
    testing::ScopedScriptedTransport transport;
    std::shared_ptr<Payer> payer = make<Payer>();
    std::shared_ptr<Window> window = make<Window>(Application::shared().mainScreenBounds());
    testing::Driver driver;
};

TEST_F(PaymentCheckoutTest, ShowsItsTokenAndStateAndOneButtonPerResult) {
    auto checkout = open("RC100001", PaymentCheckout::kProductionState);
    EXPECT_EQ(checkout->token(), "RC100001");
    EXPECT_EQ(checkout->operatingState(), 1);
    EXPECT_EQ(payer->presentedViewController(), checkout);

    const Json dump = checkout->view()->dump();
    EXPECT_EQ(dump["class"], "PaymentCheckoutView");
    EXPECT_EQ(dump["token"], "RC100001");
    EXPECT_EQ(dump["operatingState"], 1);
    EXPECT_EQ(dump["settling"], false);
    EXPECT_EQ(dump["results"], Json::array({"1", "10", "-1", "0"}));
    for (const auto& choice : PaymentCheckout::choices()) {
        auto button = checkout->buttonFor(choice.result);
        ASSERT_NE(button, nullptr) << choice.result;
        EXPECT_EQ(button->currentTitle(), choice.title);
        EXPECT_TRUE(driver.canTouch(*button)) << choice.result;
    }
    EXPECT_EQ(checkout->buttonFor("2"), nullptr);
}

// Whatever the payment ends with reaches the delegate as it is, once, and
// the checkout closes itself after reporting.
TEST_F(PaymentCheckoutTest, TheTestEntryReportsAnyResultOnceAndCloses) {
    // The values "100" and "2" have no button; they show that complete() passes its string on
    // without checking it against the choices.
    for (const std::string result : {"1", "10", "100", "-1", "0", "2"}) {
        payer->results.clear();
        payer->presentedWhenReported.clear();
        auto checkout = open();
        checkout->complete(result);
        checkout->complete("0");
        EXPECT_EQ(payer->results, std::vector<std::string>{result});
        EXPECT_EQ(payer->presentedWhenReported, std::vector<bool>{true}) << result;
        EXPECT_TRUE(checkout->isFinished());
        EXPECT_TRUE(closed()) << result;
    }
    // Even "1" sent nothing: complete() skips the settlement that the paid button starts.
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(PaymentCheckoutTest, ButtonsOtherThanPaidReportTheirResultAtOnce) {
    for (const std::string result : {"10", "-1", "0"}) {
        payer->results.clear();
        auto checkout = open();
        ASSERT_TRUE(driver.chooseCheckoutResult(checkout, result));
        EXPECT_EQ(payer->results, std::vector<std::string>{result});
        EXPECT_TRUE(closed());
    }
    EXPECT_EQ(transport->count(), 0u);
    auto checkout = open();
    EXPECT_FALSE(driver.chooseCheckoutResult(checkout, "100"));
}

TEST_F(PaymentCheckoutTest, PaidSettlesTheOrderWithTheGatewayBeforeReporting) {
    // The space and the ampersand make the encoding visible: a bare & would end order_id at "RC 1"
    // in a form body, so they go out as %20 and %26.
    auto checkout = open("RC 1&2");
    ASSERT_TRUE(driver.chooseCheckoutResult(checkout, "1"));
    ASSERT_EQ(transport->count(), 1u);
    // The screen hears of it first: from here on the order may be paid.
    EXPECT_EQ(payer->settlements, std::vector<std::string>{"RC 1&2"});
    const SentRequest& sent = transport->last();
    EXPECT_EQ(sent.request.method, "POST");
    EXPECT_EQ(sent.address, "http://gateway.test/checkout/settle");
    EXPECT_EQ(sent.request.headers.get("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.request.body, "order_id=RC%201%262");
    // It pays: it goes out on a connection of its own, never twice.
    EXPECT_TRUE(sent.request.ownConnection);

    // Until the gateway answers nothing is reported and a second choice is ignored.
    EXPECT_TRUE(checkout->isSettling());
    EXPECT_EQ(checkout->view()->dump()["settling"], true);
    // The driver refuses the press while settling; the direct call to choose() then checks that
    // the checkout itself ignores a second choice.
    EXPECT_FALSE(driver.chooseCheckoutResult(checkout, "0"));
    checkout->choose("0");
    EXPECT_TRUE(payer->results.empty());
    EXPECT_EQ(transport->count(), 1u);

    // The 200 decides here: with this body the payment is reported as "1", and the "-1" inside it
    // isn't taken for the result.
    transport->respondLast(200, "application/json", R"({"error":"-1"})");
    drain();
    EXPECT_EQ(payer->results, std::vector<std::string>{"1"});
    EXPECT_TRUE(closed());
}

// A refusal of the gateway's, or a settlement that never left, failed; an
// answer lost after the settlement may have reached the gateway leaves the
// payment unknown, never failed: the order may have been paid.
TEST_F(PaymentCheckoutTest, APaymentTheGatewayDoesNotAcceptFailsAndALostAnswerIsUnknown) {
    struct Case {
        const char* name;
        std::function<void(testing::ScriptedTransport&)> answer;
        const char* result;
    };
    // Of the failures without an answer, only the two that show no connection was made give "-1".
    // The others, Error::Unknown included, give "-2", as do the 5xx answers, while the 404 is a
    // plain refusal.
    const std::vector<Case> cases{
        {"refused", [](auto& t) { t.respondLast(404, "application/json", R"({"error":"-8"})"); }, "-1"},
        {"unreachable", [](auto& t) { t.failLast(Error::net(Error::CannotConnectToHost, "refused")); }, "-1"},
        {"no network", [](auto& t) { t.failLast(Error::net(Error::NotConnectedToInternet, "offline")); },
         "-1"},
        {"a gateway's error on the way", [](auto& t) { t.respondLast(504, "text/html", ""); }, "-2"},
        {"server fault", [](auto& t) { t.respondLast(500, "text/plain", ""); }, "-2"},
        {"timed out", [](auto& t) { t.failLast(Error::timedOut()); }, "-2"},
        {"connection reset", [](auto& t) { t.failLast(Error::net(Error::NetworkConnectionLost, "reset")); },
         "-2"},
        {"untrusted certificate",
         [](auto& t) { t.failLast(Error::net(Error::Unknown, "SSL peer certificate")); }, "-2"},
    };
    for (const auto& c : cases) {
        payer->results.clear();
        auto checkout = open();
        ASSERT_TRUE(driver.chooseCheckoutResult(checkout, "1"));
        // One transport serves the whole loop, so the answer goes to the last request sent, this
        // case's own.
        c.answer(*transport);
        drain();
        EXPECT_EQ(payer->results, std::vector<std::string>{c.result}) << c.name;
        EXPECT_TRUE(closed()) << c.name;
    }
}

TEST_F(PaymentCheckoutTest, WithoutAGatewayForItsStateOrATokenPaidFailsWithoutSending) {
    // The production gateway is set all the while, so the failure here shows that the test state
    // doesn't fall back on it.
    auto test = open("RC100001", PaymentCheckout::kTestState);
    EXPECT_EQ(test->gatewayAddress(), "");
    ASSERT_TRUE(driver.chooseCheckoutResult(test, "1"));
    EXPECT_EQ(payer->results, std::vector<std::string>{"-1"});
    ASSERT_TRUE(closed());

    payer->results.clear();
    auto empty = open("");
    ASSERT_TRUE(driver.chooseCheckoutResult(empty, "1"));
    EXPECT_EQ(payer->results, std::vector<std::string>{"-1"});
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_TRUE(payer->settlements.empty()) << "nothing went that could pay";
}

TEST_F(PaymentCheckoutTest, ACheckoutClosedWhileSettlingReportsOnceAndDropsTheSettlement) {
    auto checkout = open();
    ASSERT_TRUE(driver.chooseCheckoutResult(checkout, "1"));
    // Ends the payment from outside while the request is still open: the checkout reports "0",
    // cancels the request and ignores the answer that comes after.
    checkout->complete("0");
    EXPECT_TRUE(transport->wasCancelled(0));
    transport->respond(0, 200, "application/json", "{}");
    drain();
    EXPECT_EQ(payer->results, std::vector<std::string>{"0"});
}

// Let go while it settles (its screen taken away), the checkout drops the
// settlement and reports the payment unknown, once: it may have been taken.
TEST_F(PaymentCheckoutTest, ACheckoutLetGoWhileSettlingReportsThePaymentUnknown) {
    auto checkout = open();
    ASSERT_TRUE(driver.chooseCheckoutResult(checkout, "1"));
    // Without animation no transition keeps the checkout alive, so the reset below drops the last
    // reference. The report comes from letting go, with nobody calling complete().
    payer->dismissViewController(false);
    checkout.reset();
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_EQ(payer->results, std::vector<std::string>{"-2"});
    transport->respond(0, 200, "application/json", "{}");
    drain();
    EXPECT_EQ(payer->results, std::vector<std::string>{"-2"});
}

TEST_F(PaymentCheckoutTest, AReportToADelegateThatIsGoneIsDroppedAndTheCheckoutStillCloses) {
    auto checkout = open();
    // Only the checkout's link is cut; the payer itself lives on to present it and to show that
    // results stayed empty.
    checkout->delegate.reset();
    checkout->complete("1");
    EXPECT_TRUE(payer->results.empty());
    EXPECT_TRUE(closed());
}

}  // namespace
}  // namespace payment_checkout_test
}  // namespace kit

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/view_controller.h"

namespace kit {

class Button;
class DataTask;
class HttpSession;
struct HttpResult;

// What the screen that presents a checkout hears: that a settlement is about
// to go (from then on the order may be paid, whatever becomes of the
// checkout), and the payment's one result text, reported once, just before
// the checkout closes itself.
class PaymentCheckoutDelegate {
  public:
    virtual ~PaymentCheckoutDelegate() = default;
    // May answer what writes the settlement down before it goes: run on the
    // thread that sends it, before its bytes; when it answers false nothing
    // is sent, and the payment fails.
    virtual std::function<bool()> willSettle(const std::string& /*token*/) { return nullptr; }
    virtual void callBack(const std::string& /*result*/) {}
};

// The payment service's checkout, presented modally over the screen that
// ordered the payment. It is made with the payment token (the order to pay),
// the operating state (1: the gateway's production endpoint, 0: its test
// endpoint) and the delegate, and shows the token, the state and one button
// per result the payer can reach.
//
// "Paid" is a payment: the checkout asks the gateway to settle the order (a
// form POST of "order_id" to <gateway>/checkout/settle) and reports "1" when
// the gateway accepts it, "-1" when it refuses (answers 4xx), cannot be
// reached or no gateway is configured, and "-2" when its answer was lost
// after the settlement may have reached it (a time-out, a dropped connection,
// a 5xx of the gateway or of one on the way): the order may have been paid.
// The other buttons report their result at once.
// Either way the checkout then dismisses itself; a second choice is ignored.
// A checkout let go while it settles reports "-2" as it goes.
//
// The gateway address of each operating state is an application setting:
// "paymentGatewayAddress" (production) and "paymentTestGatewayAddress".
class PaymentCheckout : public ViewController {
  public:
    static constexpr const char* kPaid = "1";
    static constexpr const char* kProcessing = "10";
    static constexpr const char* kCancelled = "0";
    static constexpr const char* kFailed = "-1";
    static constexpr const char* kUnknown = "-2";
    // The error of a settlement its delegate could not write down.
    static constexpr const char* kUnwrittenDomain = "kit.checkout.unwritten";
    static constexpr int kProductionState = 1;
    static constexpr int kTestState = 0;
    static constexpr const char* kSettlePath = "/checkout/settle";

    // One button: the result it reports and its title.
    struct Choice {
        std::string result;
        std::string title;
    };
    static const std::vector<Choice>& choices();

    PaymentCheckout(std::string token, int operatingState, std::weak_ptr<PaymentCheckoutDelegate> delegate);
    ~PaymentCheckout() override;

    const std::string& token() const { return token_; }
    int operatingState() const { return operatingState_; }
    std::weak_ptr<PaymentCheckoutDelegate> delegate;

    // The gateway this checkout settles with ("" when none is configured).
    std::string gatewayAddress() const;

    // A payer's choice of one of choices()' results (what its button does).
    void choose(const std::string& result);
    // Test entry point: the payment ends with `result`, whatever it is,
    // without asking the gateway; reported and closed like a choice.
    void complete(const std::string& result);

    // Whether a settlement is under way (the buttons are off meanwhile).
    bool isSettling() const { return settlement_ != nullptr; }
    // Whether the result has been reported.
    bool isFinished() const { return finished_; }
    // The button of `result`; null for a result no button reports.
    std::shared_ptr<Button> buttonFor(const std::string& result) const;

    void loadView() override;

  private:
    void buttonTapped(Button& sender);
    void settle();
    void settled(const HttpResult& result);
    void setButtonsEnabled(bool enabled);

    std::string token_;
    int operatingState_;
    bool finished_ = false;
    std::shared_ptr<HttpSession> session_;
    std::shared_ptr<DataTask> settlement_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace kit

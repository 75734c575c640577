/*
 * Shows one button per result the payer can choose and reports at most one result to the delegate.
 * A tap goes through buttonTapped to choose, which completes at once or, for a payment, calls
 * settle; the gateway's answer then comes back through settled to complete. Two members guard this
 * path: settlement_ is set while a request is pending and blocks further choices, and finished_
 * blocks a second report.
 */
#include "kit/widgets/payment_checkout.h"

#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"
#include "kit/net/http_session.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/font.h"
#include "kit/ui/label.h"
#include "kit/widgets/screen_bar_height.h"

namespace kit {

namespace {

constexpr double kButtonTop = 200;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 12;
constexpr double kButtonMargin = 20;

const Color kPayColor = Color::rgb(0, 122, 255);
const Color kOtherColor = Color::rgb(142, 142, 147);

// The checkout's root view, so that the view dump (and the browser) shows
// which order it pays and on which endpoint.
class PaymentCheckoutView : public View {
  public:
    // Held weakly, so the view does not keep the checkout alive.
    PaymentCheckoutView(const Rect& frame, std::weak_ptr<const PaymentCheckout> checkout)
        : View(frame), checkout_(std::move(checkout)) {}
    std::string className() const override { return "PaymentCheckoutView"; }
    void describeExtra(Json& out) const override {
        auto checkout = checkout_.lock();
        if (!checkout) return;
        out["token"] = checkout->token();
        out["operatingState"] = checkout->operatingState();
        out["settling"] = checkout->isSettling();
        out["finished"] = checkout->isFinished();
        Json results = Json::array();
        for (const auto& choice : PaymentCheckout::choices()) results.push_back(choice.result);
        out["results"] = std::move(results);
    }

  private:
    std::weak_ptr<const PaymentCheckout> checkout_;
};

}  // namespace

// The order matters: a position here is the button's tag and its index in buttons_. kUnknown is
// absent because no button reports it.
const std::vector<PaymentCheckout::Choice>& PaymentCheckout::choices() {
    static const std::vector<Choice> all{
        {kPaid, "确认支付"},
        {kProcessing, "支付处理中"},
        {kFailed, "支付失败"},
        {kCancelled, "取消支付"},
    };
    return all;
}

PaymentCheckout::PaymentCheckout(std::string token, int operatingState,
                                 std::weak_ptr<PaymentCheckoutDelegate> delegate)
    : delegate(std::move(delegate)), token_(std::move(token)), operatingState_(operatingState) {}

// Without a pending settlement the checkout goes silently. Otherwise the delegate is called
// directly, not through complete, which needs a shared pointer to an object that is already being
// destroyed.
PaymentCheckout::~PaymentCheckout() {
    if (!settlement_) return;
    settlement_->cancel();
    // The settlement may have reached the gateway: the payment's answer is
    // lost with the checkout, which its screen hears as such.
    if (auto d = delegate.lock(); d && !finished_) d->callBack(kUnknown);
}

std::string PaymentCheckout::gatewayAddress() const {
    // Any state other than kProductionState reads the test address.
    return Bundle::main().setting(operatingState_ == kProductionState ? "paymentGatewayAddress"
                                                                      : "paymentTestGatewayAddress");
}

void PaymentCheckout::choose(const std::string& result) {
    // Covers both a finished checkout and one still waiting for the gateway, so a second tap
    // cannot start another settlement.
    if (finished_ || settlement_) return;
    if (result == kPaid) {
        settle();
        return;
    }
    complete(result);
}

void PaymentCheckout::complete(const std::string& result) {
    if (finished_) return;
    // Set before the delegate is called, so a call back into choose or complete from there returns
    // at once.
    finished_ = true;
    if (settlement_) {
        // Emptying settlement_ before cancelling matters: if the cancelled task still calls its
        // completion handler, the handler no longer finds its task there and drops the result.
        auto pending = std::move(settlement_);
        pending->cancel();
    }
    auto keep = sharedAs<PaymentCheckout>();  // the delegate may let go of the checkout
    if (auto d = delegate.lock()) d->callBack(result);
    dismissViewController(true);
}

void PaymentCheckout::settle() {
    const std::string gateway = gatewayAddress();
    // Fails before willSettle is called, so the delegate is not told of a settlement that cannot
    // go.
    if (gateway.empty() || token_.empty()) {
        complete(kFailed);
        return;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = gateway + kSettlePath;
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    // Escaped so that a token containing & or = stays a single form value.
    request.body = "order_id=" + percentEscape(token_);
    // The settlement pays: sent twice, it could pay twice.
    request.ownConnection = true;
    if (!session_) session_ = make<HttpSession>();
    setButtonsEnabled(false);
    std::function<bool()> writeDown;
    // Asked before the task starts, so the delegate hears of the settlement before any of it can
    // be sent.
    if (auto d = delegate.lock()) writeDown = d->willSettle(token_);
    std::weak_ptr<PaymentCheckout> weak = sharedAs<PaymentCheckout>();
    // A separate copy, because the lambda below moves request away within the same call and the
    // order in which arguments are evaluated is not fixed.
    HttpRequest placeholder = request;
    settlement_ = session_->startPrepared(
        std::move(placeholder),
        [request = std::move(request),
         writeDown = std::move(writeDown)]() -> std::variant<HttpRequest, Error> {
            // With no function from the delegate the request goes out unrecorded; with one, a
            // false answer returns an error in place of the request.
            if (writeDown && !writeDown()) {
                return Error{kUnwrittenDomain, 1,
                             "the settlement could not be written down, and was not sent"};
            }
            return request;
        },
        [weak](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
            auto self = weak.lock();
            // Ignores an answer for a checkout that is gone or for a task that is no longer the
            // current one.
            if (!self || self->settlement_ != task) return;
            // Cleared first, so complete has nothing to cancel and isSettling is false when the
            // delegate hears the result.
            self->settlement_.reset();
            self->settled(result);
        });
}

void PaymentCheckout::settled(const HttpResult& result) {
    setButtonsEnabled(true);
    if (!result.ok()) {
        // Only a request that surely never left counts as failed; after any other error the order
        // may have been paid, so the result is unknown.
        const bool neverSent = result.error->isBeforeSending() || result.error->domain == kUnwrittenDomain;
        complete(neverSent ? kFailed : kUnknown);
        return;
    }
    const int status = result.response.status;
    if (status >= 200 && status < 300) {
        complete(kPaid);
    } else {
        // The gateway's own refusal is an answer; an error of a gateway or a
        // proxy on the way may have come after the payment was taken.
        complete(status >= 400 && status < 500 ? kFailed : kUnknown);
    }
}

void PaymentCheckout::setButtonsEnabled(bool enabled) {
    for (const auto& button : buttons_) button->setEnabled(enabled);
}

std::shared_ptr<Button> PaymentCheckout::buttonFor(const std::string& result) const {
    const auto& all = choices();
    // Bounded by both lists, because buttons_ is empty until loadView has run; the answer is then
    // null.
    for (std::size_t i = 0; i < all.size() && i < buttons_.size(); ++i) {
        if (all[i].result == result) return buttons_[i];
    }
    return nullptr;
}

void PaymentCheckout::buttonTapped(Button& sender) {
    const auto& all = choices();
    if (sender.tag < 0 || static_cast<std::size_t>(sender.tag) >= all.size()) return;
    choose(all[static_cast<std::size_t>(sender.tag)].result);
}

void PaymentCheckout::loadView() {
    const Rect screen = Application::shared().mainScreenBounds();
    auto root = make<PaymentCheckoutView>(screen, weakAs<const PaymentCheckout>());
    root->backgroundColor = Color::whiteColor();
    setView(root);

    auto title = make<Label>(Rect(0, 20, screen.width(), kScreenBarHeight - 20));
    title->setText("收银台");
    title->setFont(Font::boldSystemFont(17));
    title->textAlignment = TextAlignment::Center;
    root->addSubview(title);

    // Emptied first so that loading again does not append behind old buttons and break the match
    // with choices().
    buttons_.clear();
    const auto& all = choices();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each button starts 56 below the one before: 200, 256, 312, 368.
        const double top = kButtonTop + static_cast<double>(i) * (kButtonHeight + kButtonGap);
        auto button =
            make<Button>(Rect(kButtonMargin, top, screen.width() - 2 * kButtonMargin, kButtonHeight));
        button->tag = static_cast<int>(i);
        button->setTitle(all[i].title, ControlState::Normal);
        button->setTitleColor(Color::whiteColor(), ControlState::Normal);
        button->backgroundColor = all[i].result == kPaid ? kPayColor : kOtherColor;
        button->layer.cornerRadius = 5;
        button->addTarget(sharedAs<PaymentCheckout>(), &PaymentCheckout::buttonTapped,
                          ControlEvent::TouchUpInside);
        root->addSubview(button);
        buttons_.push_back(button);
    }
}

}  // namespace kit

#include "funds/recharge_view_controller.h"

#include <cctype>

#include "common/my_string.h"
#include "funds/bank_info_vc.h"
#include "funds/money_form_colors.h"
#include "funds/withdraw_records_view_controller.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/change_recorder.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/web_scheme_guard.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// "资金总额:1,234.50 元" with the amount in the larger, orange run.
kit::AttributedString balanceLine(const std::string& lead, const std::string& amount) {
    kit::AttributedString line(kit::format("%@%@ 元", lead, amount));
    const kit::Range run{kit::text::length16(lead), kit::text::length16(amount)};
    line.addFont(kit::Font::systemFont(20), run);
    line.addColor(kMoneyFormAmountColor, run);
    return line;
}

// Lower case: "HTTPS" is as secure an address as "https" and waits as well.
std::string schemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

RechargeViewController::~RechargeViewController() {
    if (probeTask_) probeTask_->cancel();
    // Gone before its checkout answered: nobody will hear the payment's
    // outcome, which stays unknown until the records settle it.
    if (settling_ != 0) ChangeLedger::shared().lost(settling_, 0);
}

void RechargeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

void RechargeViewController::initData() {
    authed = false;
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RechargeViewController>());
    if (isRequestNet) {
        reachargeType = kRequestBalances;
        getAccountMoney();
    }
}

void RechargeViewController::getAccountMoney() {
    // Sent even when nobody is logged in (the page then asks for a login as
    // it is built); the server refuses an empty id.
    requestClient->requestGet(kServicePath, {{"OPT", "164"}, {"body", ""}, {"userId", currentUserId()}},
                              kRequestBalances);
}

void RechargeViewController::initView() {
    auto self = sharedAs<RechargeViewController>();
    const double width = mainScreenSize().width;

    setTitle("充值");
    navigationItem()->setRightBarButtonItem(rightBarButtonWithName(
        std::string("充值记录"), std::nullopt, self, &RechargeViewController::rechargeClick));

    if (currentUser()) {
        rechargewebView = kit::make<kit::WebView>(view()->bounds());
        rechargewebView->delegate = std::weak_ptr<kit::WebViewDelegate>(self);
        rechargewebView->scalesPageToFit = true;
        rechargewebView->userInteractionEnabled = true;
        rechargewebView->loadRequest(kit::WebRequest(serverBaseAddress() + kRechargePagePath));
    } else {
        ReLogin::outTheTimeRelogin(self);
    }

    auto header = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, 117));
    allMoneyL = UIInitLabel(kit::Rect(14, 18, width - 28, 20), LabelLook{.font = kit::Font::systemFont(14)},
                            std::nullopt, header.get());
    usableMoneyL = UIInitLabel(kit::Rect(14, 46, width - 28, 20),
                               LabelLook{.font = kit::Font::systemFont(14)}, std::nullopt, header.get());
    UIInitView(header, kMoneyFormLineColor, kit::Rect(0, 72, width, 1));
    UIInitView(header, kMoneyFormLineColor, kit::Rect(0, 116, width, 1));
    showBalances(allMoney, usableMoney);

    UIInitLabel(kit::Rect(15, 72, 80, 44),
                LabelLook{.font = kit::Font::systemFont(16), .textColor = kFormText}, std::string("充值金额"),
                header.get());
    writeText = kit::make<kit::TextField>(kit::Rect(95, 72, width - 129, 44));
    writeText->textAlignment = kit::TextAlignment::Right;
    writeText->font = kit::Font::systemFont(16);
    writeText->textColor = kFormText;
    writeText->placeholder = "请输入充值金额";
    writeText->keyboardType = kit::KeyboardType::DecimalPad;
    writeText->borderStyle = kit::TextBorderStyle::None;
    header->addSubview(writeText);

    rechargeButton = kit::make<ButtonLayer>(kit::Rect(15, 161, width - 30, 45), "确定");
    rechargeButton->addTarget(self, &RechargeViewController::recharge, kit::ControlEvent::TouchUpInside);
    view()->addSubview(rechargeButton);

    bankInfoLabel = UIInitLabel(kit::Rect((width - 120) / 2, 280, 120, 12),
                                LabelLook{.font = kit::Font::systemFont(12),
                                          .textColor = kLinkGrey,
                                          .alignment = kit::TextAlignment::Center},
                                std::string("查看充值银行说明"), view().get());
    bankInfoLabel->userInteractionEnabled = true;
    bankInfoLabel->addGestureRecognizer(
        kit::make<kit::TapGestureRecognizer>(self, &RechargeViewController::showBankInfo));

    // Touches on the page, outside the controls, put the keyboard away; the
    // controls and the link still take theirs.
    auto touches = kit::make<kit::TapGestureRecognizer>(self, &RechargeViewController::touchesBegan);
    touches->cancelsTouchesInView = false;
    view()->addGestureRecognizer(touches);
}

void RechargeViewController::touchesBegan() {
    writeText->resignFirstResponder();
}

void RechargeViewController::showBalances(const std::string& all, const std::string& usable) {
    allMoneyL->setAttributedText(balanceLine("资金总额:", all));
    usableMoneyL->setAttributedText(balanceLine("可用金额:", usable));
}

void RechargeViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void RechargeViewController::rechargeClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto records = kit::make<WithdrawRecordsViewController>();
    records->isRecharge = true;
    navigation->pushViewController(records, true);
}

void RechargeViewController::recharge() {
    if (!orderGate_.isOpen()) return;
    const std::string amount = writeText->text();
    if (amount.empty()) {
        showTextBanner("请输入充值金额");
        return;
    }
    auto alert = kit::make<kit::AlertView>("充值金额", kit::format("%@ 元", amount),
                                           std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    std::weak_ptr<RechargeViewController> weak = sharedAs<RechargeViewController>();
    alert->showWithHandler([weak](kit::AlertView&, int buttonIndex) {
        if (buttonIndex != 1) return;
        if (auto screen = weak.lock()) screen->sendOrder();
    });
}

void RechargeViewController::sendOrder() {
    if (!orderGate_.isOpen()) return;
    // Nobody to order for (the login lapsed while the page showed): the
    // login prompt instead of an order for no one.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<RechargeViewController>());
        return;
    }
    // The amount goes exactly as typed; the server judges it.
    reachargeType = kRequestOrder;
    orderGate_.hold(requestClient->requestGet(
        kServicePath, {{"OPT", "168"}, {"userId", currentUserId()}, {"amount", writeText->text()}},
        kRequestOrder));
}

void RechargeViewController::showBankInfo() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<BankInfoVC>(), true);
}

void RechargeViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void RechargeViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    if (!task) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    const kit::Value value(reply);
    if (task->hasTag(kRequestBalances)) {
        // A missing or unreadable amount shows as 0.00.
        showBalances(MyString::showMoneyFormatter(displayText(value["account_sum"])),
                     MyString::showMoneyFormatter(displayText(value["back_amount"])));
        orderGate_.readBack(task);
    } else if (task->hasTag(kRequestOrder)) {
        showOrder(reply);
    }
}

void RechargeViewController::showOrder(const kit::Json& reply) {
    const std::string token = displayText(kit::Value(reply)["order_id"]);
    if (token.empty()) {
        // An order without an id cannot be paid: nothing is presented and the
        // amount stays for another try.
        const std::string message = replyMessage(reply);
        showErrorBanner(message.empty() ? "操作失败" : message);
        return;
    }
    paying_ = {token, writeText->text()};
    writeText->setText("");
    auto payment = kit::make<kit::PaymentCheckout>(token, kit::PaymentCheckout::kProductionState,
                                                   sharedAs<RechargeViewController>());
    checkout = payment;
    presentViewController(payment, true);
}

void RechargeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Error& error) {
    if (!error.isCancellation()) showErrorBanner("网络异常");
    // An order whose reply was lost may stand: the account is read anew
    // before another one goes (a screen opened without its balances stays
    // shut until it is opened again).
    if (orderGate_.lost(task) && isRequestNet) getAccountMoney();
}

bool RechargeViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                         const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void RechargeViewController::networkError() {
    showErrorBanner("无可用网络");
}

std::string RechargeViewController::resultMessage(const std::string& result) {
    static const std::pair<const char*, const char*> kMessages[] = {
        {"-1", "操作失败"}, {"0", "取消订单"}, {"10", "处理中"}, {"1", "充值成功"}};
    for (const auto& [prefix, message] : kMessages) {
        if (result.starts_with(prefix)) return message;
    }
    return result;
}

std::function<bool()> RechargeViewController::willSettle(const std::string& token) {
    // Written down before it goes, on the thread that sends it: killed while
    // it is out, the application finds the payment unknown at its next
    // launch rather than forgotten. The checkout has no server clock: the
    // device's times it, which settles nothing as not done.
    const ChangeKind* payment = changeKindOf(kit::PaymentCheckout::kSettlePath);
    if (!payment) return nullptr;
    settling_ = ChangeLedger::shared().enter(
        *payment, {{"userId", currentUserId()}, {"order_id", token}, {"amount", paying_.amount}});
    return [recorder = ChangeLedger::shared().recorderFor(settling_)] {
        const double now = kit::Clock::current().now();
        return recorder && recorder->entered() && recorder->leaving({now, false, now});
    };
}

void RechargeViewController::callBack(const std::string& result) {
    const std::uint64_t settlement = std::exchange(settling_, 0);
    const ChangeKind* payment = changeKindOf(kit::PaymentCheckout::kSettlePath);
    if (result != kit::PaymentCheckout::kUnknown || !payment) {
        if (settlement != 0) ChangeLedger::shared().answered(settlement);
        showTextBanner(resultMessage(result));
        return;
    }
    // The order may have been paid: no other is paid before the records
    // settle it or the person confirms, and the balance is read anew.
    ChangeLedger::shared().lost(settlement, 0);
    ChangeLedger::shared().tellLost(*payment, settlement, {}, nullptr);
    getAccountMoney();
}

bool RechargeViewController::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                        kit::WebViewNavigationType type) {
    if (!WebSchemeGuard::allows(request, type)) return false;
    if (authed || schemeOf(request.url) != "https") return true;
    originRequest = request;
    probe(request);
    return false;
}

void RechargeViewController::probe(const kit::WebRequest& request) {
    // The server is asked through the platform's own session, which checks
    // its certificate and name; only a server that passes is loaded.
    kit::HttpRequest held;
    held.method = request.method;
    held.url = request.url;
    for (const auto& [name, value] : request.headers) held.headers.set(name, value);
    held.body = request.body;
    if (probeTask_) probeTask_->cancel();
    if (!probeSession_) probeSession_ = kit::make<kit::HttpSession>();
    std::weak_ptr<RechargeViewController> weak = sharedAs<RechargeViewController>();
    probeTask_ = probeSession_->start(
        std::move(held), [weak](const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result) {
            auto screen = weak.lock();
            if (!screen || screen->probeTask_ != task) return;
            screen->probeTask_.reset();
            screen->probed(result);
        });
}

void RechargeViewController::probed(const kit::HttpResult& result) {
    // A failed check (or any other failure) loads nothing.
    if (!result.ok() || !originRequest || !rechargewebView) return;
    authed = true;
    rechargewebView->scalesPageToFit = true;
    rechargewebView->loadRequest(*originRequest);
}

}  // namespace mw

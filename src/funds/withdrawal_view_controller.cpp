/*
 * Runs the withdrawal form from loading to closing. On load the page is built and the balance and
 * card are requested; the reply fills useMoney, bankNumberStr and curr, which a tap on the confirm
 * button checks and sends together with the typed amount. Both requests go through one client
 * created on first use, and their answers are told apart by the task's tag. The load's answer
 * comes to httpResponseSuccess, while the withdrawal's is settled in changeEnded. withdrawGate_
 * ties the two together: a submission holds it, and a successful load reports the balance as read
 * back.
 */
#include "funds/withdrawal_view_controller.h"

#include "common/my_string.h"
#include "funds/money_form_colors.h"
#include "funds/withdraw_records_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "security/accuont_safe_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// showBalance uses this text both to build the line and to measure where the amount begins, so the
// two stay in step when the wording changes.
constexpr const char* kBalanceLead = "资金总额:";
constexpr const char* kBindCardPrompt = "请绑定银行卡";

// Works on its own copy: "1,234.50" comes back as "1234.50", and the caller's string keeps its
// commas unless the result is assigned to it.
std::string withoutCommas(std::string text) {
    std::erase(text, ',');
    return text;
}

// The last `count` characters, or the whole text when it is shorter.
std::string lastCharacters(const std::string& text, std::size_t count) {
    // Lengths are UTF-16 units, not bytes. The comparison comes first because `length - count` is
    // unsigned and would wrap around for a shorter text; with 16 units and a count of 4 the cut
    // starts at 12.
    const std::size_t length = kit::text::length16(text);
    return length <= count ? text : kit::text::substring16(text, length - count, count);
}

}  // namespace

WithdrawalViewController::~WithdrawalViewController() = default;

// The views come first: the load's reply writes into the labels that initView creates.
void WithdrawalViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initView();
    initData();
}

// The client holds the screen weakly because the screen owns the client; a strong delegate would
// keep both alive in a cycle.
NetWorkClient& WithdrawalViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<WithdrawalViewController>());
    }
    return *requestClient;
}

void WithdrawalViewController::initView() {
    auto self = sharedAs<WithdrawalViewController>();
    const double width = mainScreenSize().width;

    setTitle("提现");
    navigationItem()->setRightBarButtonItem(rightBarButtonWithName(
        std::string("提现记录"), std::nullopt, self, &WithdrawalViewController::WithdrawClick));
    view()->backgroundColor = kPageBackground;

    // The panel is three bands split by lines one point high: the balance above 72, the amount
    // from 72 to 117, and the card from 117 to the closing line at 161. A change to one band moves
    // the lines and rows below it.
    auto panel = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, 162));
    allMoneyL = UIInitLabel(kit::Rect(14, 18, width - 28, 20), LabelLook{.font = kit::Font::systemFont(14)},
                            std::nullopt, panel.get());
    // Stands in until showBalance replaces it with the loaded amount.
    allMoneyL->setText("资金总额: 0.00元");
    UIInitView(panel, kMoneyFormLineColor, kit::Rect(0, 72, width, 1));
    UIInitView(panel, kMoneyFormLineColor, kit::Rect(0, 117, width, 1));
    UIInitView(panel, kMoneyFormLineColor, kit::Rect(0, 161, width, 1));

    UIInitLabel(kit::Rect(15, 72, 80, 44),
                LabelLook{.font = kit::Font::systemFont(16), .textColor = kFormText}, std::string("提现金额"),
                panel.get());
    // Ends at width - 34 (95 + width - 129), as the card label below does (115 + width - 149), so
    // the two right-aligned texts share an edge.
    Withdrawfield = kit::make<kit::TextField>(kit::Rect(95, 72, width - 129, 44));
    Withdrawfield->textAlignment = kit::TextAlignment::Right;
    Withdrawfield->font = kit::Font::systemFont(16);
    Withdrawfield->textColor = kFormText;
    Withdrawfield->placeholder = "请输入提现金额";
    Withdrawfield->keyboardType = kit::KeyboardType::DecimalPad;
    Withdrawfield->borderStyle = kit::TextBorderStyle::None;
    panel->addSubview(Withdrawfield);

    UIInitLabel(kit::Rect(15, 117, 100, 44),
                LabelLook{.font = kit::Font::systemFont(16), .textColor = kFormText},
                std::string("提现银行卡"), panel.get());
    bankInfoL = UIInitLabel(kit::Rect(115, 117, width - 149, 44),
                            LabelLook{.font = kit::Font::systemFont(14),
                                      .textColor = kHintGrey,
                                      .alignment = kit::TextAlignment::Right},
                            std::string(), panel.get());

    sureBtn = kit::make<ButtonLayer>(kit::Rect(15, 206, width - 30, 45), "确定");
    sureBtn->addTarget(self, &WithdrawalViewController::SureClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(sureBtn);

    // Touches on the page, outside the controls, put the keyboard away.
    auto touches = kit::make<kit::TapGestureRecognizer>(self, &WithdrawalViewController::touchesBegan);
    // With this off, a recognised tap still reaches the view under it, so the button keeps working
    // while the recogniser ends editing.
    touches->cancelsTouchesInView = false;
    view()->addGestureRecognizer(touches);
}

// Also called after a withdrawal's reply is lost; the success of this request is then what leads
// to the gate's readBack.
void WithdrawalViewController::initData() {
    isOPT = kRequestLoad;
    client().requestGet(kServicePath, {{"OPT", "145"}, {"userId", currentUserId()}}, kRequestLoad);
}

void WithdrawalViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Tests the pointer instead of calling client(), which would create a client just to cancel
    // it.
    if (requestClient) requestClient->cancel();
}

void WithdrawalViewController::touchesBegan() {
    Withdrawfield->resignFirstResponder();
}

void WithdrawalViewController::ControlAction() {
    if (!scrollView) return;
    // Looks at direct subviews only; a field nested inside another view keeps the keyboard.
    for (const auto& subview : scrollView->subviews()) {
        if (std::dynamic_pointer_cast<kit::TextField>(subview) ||
            std::dynamic_pointer_cast<kit::TextView>(subview)) {
            subview->resignFirstResponder();
        }
    }
}

void WithdrawalViewController::WithdrawClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    // isRecharge stays NO: the withdrawals.
    navigation->pushViewController(kit::make<WithdrawRecordsViewController>(), true);
}

void WithdrawalViewController::showBalance(const std::string& amount) {
    kit::AttributedString line(kit::format("%@%@ 元", kBalanceLead, amount));
    // Start and length in UTF-16 units. For "1,234.50" the lead takes 5 units, so the larger font
    // and the colour cover 8 units from 5 on, leaving the lead and the trailing unit plain.
    const kit::Range run{kit::text::length16(kBalanceLead), kit::text::length16(amount)};
    line.addFont(kit::Font::systemFont(20), run);
    line.addColor(kMoneyFormAmountColor, run);
    allMoneyL->setAttributedText(line);
}

std::string WithdrawalViewController::cardLine(const std::string& bankName, const std::string& number) {
    return kit::format("%@(尾号%@)", bankName, lastCharacters(number, 4));
}

std::string WithdrawalViewController::maskedCardNumber(const std::string& number) {
    const std::size_t length = kit::text::length16(number);
    // Six and four characters stay readable, so at 13 at least three are hidden. The stars are
    // always five, whatever the number's length: "1234567890123456" gives "123456*****3456".
    if (length < 13) return number;
    return kit::text::substring16(number, 0, 6) + "*****" + lastCharacters(number, 4);
}

// The gate is asked first, so a repeated tap ends silently before any banner. Then come the
// minimum, the card and the balance; the first check that fails shows its banner and nothing is
// sent. The task sent is handed to the gate, which is what stops the next tap.
void WithdrawalViewController::SureClick() {
    if (!withdrawGate_.isOpen()) return;
    const std::string amount = Withdrawfield->text();
    if (kit::intValue(amount) < kMinimumAmount) {
        showTextBanner("提现金额不能低于100");
        return;
    }
    // Also catches a tap made before the first load has answered. Past this point useMoney has
    // been filled too, since showLoad sets it ahead of the card.
    if (bankNumberStr.empty()) {
        showTextBanner(kBindCardPrompt);
        return;
    }
    // Compared as the amount would be shown (two decimals), in double
    // precision: an amount equal to the balance passes.
    useMoney = withoutCommas(useMoney);
    // With a balance of "1,234.50", a typed "1234.5" is formatted to "1,234.50"; without commas
    // both read 1234.5, which is not greater, so it passes.
    const double wanted = kit::doubleValue(withoutCommas(MyString::showMoneyFormatter(amount)));
    if (wanted > kit::doubleValue(useMoney)) {
        showTextBanner("输入金额大于可用余额了");
        return;
    }
    isOPT = kRequestWithdraw;
    // The amount goes exactly as typed.
    withdrawGate_.hold(client().requestGet(kServicePath,
                                           {{"OPT", "144"},
                                            {"userId", currentUserId()},
                                            {"amount", amount},
                                            {"bankNo", bankNumberStr},
                                            {"card_id", kit::format("%d", curr)}},
                                           kRequestWithdraw));
}

void WithdrawalViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    // A withdrawal's answer is its outcome's to tell (changeEnded).
    if (!task || !task->hasTag(kRequestLoad)) return;
    const kit::Value value(reply);
    // A refused load returns before readBack, so a gate waiting for the balance is not told that
    // it was read.
    if (!isSuccess(value)) {
        showTextBanner(replyMessage(value));
        return;
    }
    // The new balance and card are stored before the gate hears of the read, so a submission it
    // then lets through is checked against them.
    showLoad(value);
    withdrawGate_.readBack(task);
}

void WithdrawalViewController::showLoad(const kit::Value& reply) {
    // A missing or unreadable balance shows as 0.00.
    useMoney = MyString::showMoneyFormatter(displayText(reply["userBalance"]));
    showBalance(useMoney);

    // Only an object with members is a card; null, a list or {} is none.
    const kit::Value bank = reply["bank"];
    if (!bank.isObject() || bank.size() == 0) {
        bankCards.clear();
        bankInfoL->setText(kBindCardPrompt);
        return;
    }
    Card card;
    card.bankCardId = replyInt(bank["card_id"]);
    card.accountName = displayText(bank["accountName"]);
    card.bankName = displayText(bank["bank_name"]);
    card.account = displayText(bank["bankNo"]);
    // Replaces the list instead of adding to it, so loading again leaves one entry, not a
    // duplicate.
    bankCards = {card};
    // curr and bankNumberStr are sent together by SureClick and must describe the same card;
    // change them as a pair.
    curr = static_cast<std::int32_t>(card.bankCardId);
    bankNumberStr = card.account;
    bankInfoL->setText(cardLine(card.bankName, card.account));
}

// Reached from changeEnded for an accepted withdrawal. The gate is shut before anything else, and
// the disabled button then stops further taps at the control itself.
void WithdrawalViewController::withdrawalAccepted(const std::string& words) {
    // The screen is on its way out: no other withdrawal from it.
    withdrawGate_.shut();
    showSuccessBanner(words);
    sureBtn->userInteractionEnabled = false;
    Withdrawfield->setText("");
    bankInfoL->setText("");
    // Held weakly so that the delayed close does not keep alive a screen already left; if it is
    // gone by then, navigation is null and nothing is popped.
    std::weak_ptr<WithdrawalViewController> weak = sharedAs<WithdrawalViewController>();
    kit::dispatchAfter(kCloseDelay, [weak] {
        auto screen = weak.lock();
        auto navigation = screen ? screen->navigationController() : nullptr;
        // Only this screen is closed: not one the user opened over it meanwhile.
        if (navigation && navigation->topViewController() == screen) navigation->popViewController(false);
    });
}

// When the gate answers true for the failed task, initData sends a load whose success reaches
// readBack in httpResponseSuccess.
void WithdrawalViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error&) {
    // A failed request shows nothing; the form stays as it was. A withdrawal
    // whose reply was lost may have been taken: the balance is read anew
    // before another one goes.
    if (withdrawGate_.lost(task)) initData();
}

bool WithdrawalViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const ChangeOutcome& outcome) {
    // False tells the caller that the change was not dealt with here.
    if (!carries(task, kRequestWithdraw)) return false;
    // Acceptance empties and closes the form; a refusal only shows its words, so the typed amount
    // stays for another try.
    return endByAnswer(
        outcome, [this](const std::string& words) { withdrawalAccepted(words); },
        [](const std::string& words) { showTextBanner(words); });
}

void WithdrawalViewController::networkError() {
    showErrorBanner("无可用网络");
}

// A missing user takes the same path as one without isMobileStatus: the banner, then the security
// screen. Without a navigation controller the banner still appears but nothing opens.
void WithdrawalViewController::dealClick() {
    auto navigation = navigationController();
    const auto user = currentUser();
    if (user && user->isMobileStatus) {
        auto deal = kit::make<SetNewDealPassWordViewController>();
        deal->ispayPasswordStatus = payPasswordStatus;
        deal->statuStr = SetNewDealPassWordViewController::kPushedStatus;
        if (navigation) navigation->pushViewController(deal, true);
        return;
    }
    showErrorBanner("请先设置交易密码保障安全");
    auto security = kit::make<AccuontSafeViewController>();
    security->backTypeNum = 1;
    if (navigation) navigation->pushViewController(security, true);
}

void WithdrawalViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void WithdrawalViewController::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    if (comboBox.tag != kCardChooserTag) return;
    // An empty bankCards refuses every index, so the reference below always names an existing
    // card.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= bankCards.size()) return;
    const Card& card = bankCards[static_cast<std::size_t>(selectedIndex)];
    // Sets the same pair as showLoad, so the next submission goes to the picked card.
    curr = static_cast<std::int32_t>(card.bankCardId);
    bankNumberStr = card.account;
    bankInfoL->setText(kit::format("银行卡号: %@", maskedCardNumber(card.account)));
}

bool WithdrawalViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                       const std::string& replacement) {
    // Only a replacement that is exactly one line break counts as the return key; longer text
    // containing a break is let through. Answering false keeps the break out of the text.
    if (replacement != "\n") return true;
    textView.resignFirstResponder();
    return false;
}

void WithdrawalViewController::scrollViewDidScroll(kit::ScrollView& scroll) {
    if (!comboBox) return;
    const kit::Rect box = comboBox->frame();
    // Built in the scrolled content's coordinates: a chooser at y 100 puts its list at 120, one
    // row high for one card and of zero height for none. It is converted again on each scroll
    // because the same content position then falls elsewhere in the window.
    const kit::Rect list(box.x(), box.y() + kCardListTop, box.width(),
                         kit::ComboBox::kRowHeight * static_cast<double>(bankCards.size()));
    // The chooser lies on the scrolled content, its list in the window.
    comboBox->setListFrame(scroll.convertRect(list, view()->window()));
}

}  // namespace mw

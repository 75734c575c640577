/*
 * Runs the tender page of one bid, from reading its terms to the outcome of a tender. Each
 * appearance makes a new client and asks for the terms; loadTerms fills in labels, coupons and
 * bounds and stores the term, rate and repayment kind that later estimates use. Slider, step
 * buttons and text field keep one amount between them. A confirmed tender is held by tenderGate_
 * and ends in changeEnded, not in httpResponseSuccess: acceptance reads the terms again and
 * returns to the root page, and a refusal shows the server's words.
 */
#include "invest/tender_once_view_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/encrypt_des.h"
#include "common/my_string.h"
#include "funds/recharge_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {
const kit::Color kFieldBorder = kit::Color::rgb(158, 158, 158);
const kit::Color kAmountText = kit::Color::rgb(217, 29, 65);

constexpr double kLongPressDuration = 1.0;
constexpr double kPanelHeight = 240;
constexpr double kCouponRowHeight = 30;
constexpr std::size_t kCouponRowsShown = 4;
// The chooser's list lies on a window-wide overlay: this far below the
// chooser's bottom edge in the panel is right under it on screen.
constexpr double kCouponListOffset = 145;
constexpr double kSmallScreenLift = -130;
constexpr double kSmallScreenLiftDuration = 0.35;
constexpr double kDropDuration = 0.25;
constexpr double kPageTop = 64;
// What the chooser lists when the lender has no coupon (it stays hidden).
constexpr const char* kSampleCouponRow = "年化2.4% 2016-06-30 结束";

bool endsWith(const std::string& text, const std::string& ending) {
    // The length is tested first: with a shorter text the unsigned subtraction would wrap round,
    // and compare would throw for a start beyond the end.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The whole units of a typed amount; none for a text that is no plain number,
// so that a pasted "abc" or "12abc" is never sent as 0 or 12.
std::optional<std::int64_t> tenderedUnits(std::string_view typed) {
    const std::string text = MyString::stringBySpaceTrim(typed);
    // Digits with an optional fraction pass, so "12.75" and "12." both give 12. An empty text,
    // "-5" and ".5" give none.
    if (!MyString::isValidateByRegex(text, R"([0-9]+(\.[0-9]*)?)")) return std::nullopt;
    return kit::integerValue(text);
}
}  // namespace

TenderOnceViewController::~TenderOnceViewController() = default;

// ---- Lifecycle

void TenderOnceViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initView();
}

void TenderOnceViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    // The terms are read on each appearance, not once on load, so balance and open amount are
    // fresh after a return from the recharge page. The views already exist by then, which
    // loadTerms needs.
    initData();
}

void TenderOnceViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // The bar is brought back for whichever page comes next.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    if (requestClient) requestClient->cancel();
}

// The bounds drop to 0 until the terms arrive, so an amount of 1 or more is meanwhile refused as
// over the maximum.
void TenderOnceViewController::initData() {
    interestArr.clear();
    interestModelArr.clear();
    minAmount = 0;
    maxAmount = 0;
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<TenderOnceViewController>());
    getTenderInfo();
}

// Used on appearance, after an accepted tender and after one whose answer was lost. It needs the
// client made in initData.
void TenderOnceViewController::getTenderInfo() {
    const auto user = currentUser();
    requestClient->requestGet(
        kServicePath,
        {{"OPT", "15"}, {"body", ""}, {"borrowId", borrowId}, {"id", user ? user->userId.value_or("") : ""}},
        kRequestTerms);
}

// ---- Views

void TenderOnceViewController::initView() {
    // The panel is laid out from top to bottom, with frames derived from views placed before them,
    // so the order of these blocks matters. The buttons end at 58, the bounds at 78, the title at
    // 108, the term at 138, the rate at 158, the repayment at 178 and the amount field at 232.
    const kit::Size screen = mainScreenSize();
    const double width = screen.width;
    auto self = sharedAs<TenderOnceViewController>();
    setTitle("投标");
    auto page = view();
    page->backgroundColor = kPageBackground;

    auto header = UIInitView(page, kPageBackground, kit::Rect(0, 0, width, 80));
    balancelLabel = UIInitLabel(kit::Rect(0, 20, width, 40),
                                LabelLook{.font = kit::Font::systemFont(30),
                                          .textColor = kBodyText,
                                          .alignment = kit::TextAlignment::Center},
                                std::nullopt, header.get());
    UIInitLabel(kit::Rect(0, 60, width, 15),
                LabelLook{.font = kit::Font::systemFont(13),
                          .textColor = kBodyText,
                          .alignment = kit::TextAlignment::Center},
                "可用余额(元)", header.get());

    backView2 = UIInitView(page, kPageBackground, kit::Rect(0, 80, width, kPanelHeight));
    // Under everything in the panel: a touch on its free space ends the typing.
    panelBackground_ = kit::make<kit::Control>(kit::Rect(0, 0, width, kPanelHeight));
    panelBackground_->backgroundColor = kit::Color::clear();
    panelBackground_->addTarget(self, &TenderOnceViewController::ControlAction,
                                kit::ControlEvent::TouchUpInside);
    backView2->addSubview(panelBackground_);

    cutButton = UIInitButton(kit::Rect(18, 28, 30, 30), ButtonLook{}, std::nullopt, backView2.get());
    cutButton->setImage(kit::Image::named("icon_cut"), kit::ControlState::Normal);
    cutButton->addTarget(self, &TenderOnceViewController::cutValue, kit::ControlEvent::TouchUpInside);
    // Holding the button for a second calls the same step as a tap; the plus button is wired
    // likewise.
    auto cutPress = kit::make<kit::LongPressGestureRecognizer>(self, &TenderOnceViewController::cutValue);
    cutPress->minimumPressDuration = kLongPressDuration;
    cutButton->addGestureRecognizer(cutPress);

    addButton = UIInitButton(kit::Rect(width - 48, 28, 30, 30), ButtonLook{}, std::nullopt, backView2.get());
    addButton->setImage(kit::Image::named("icon_plus"), kit::ControlState::Normal);
    addButton->addTarget(self, &TenderOnceViewController::addValue, kit::ControlEvent::TouchUpInside);
    auto addPress = kit::make<kit::LongPressGestureRecognizer>(self, &TenderOnceViewController::addValue);
    addPress->minimumPressDuration = kLongPressDuration;
    addButton->addGestureRecognizer(addPress);

    const kit::Rect cut = cutButton->frame();
    const kit::Rect add = addButton->frame();
    const LabelLook boundLook{
        .font = kit::Font::systemFont(14), .textColor = kDetailGrey, .alignment = kit::TextAlignment::Center};
    minValue = UIInitLabel(kit::Rect(cut.midX() - 25, cut.maxY() + 5, 70, 15), boundLook, std::nullopt,
                           backView2.get());
    minValue->adjustsFontSizeToFitWidth = true;
    needLabel = UIInitLabel(kit::Rect(add.midX() - 40, add.maxY() + 5, 70, 15), boundLook, std::nullopt,
                            backView2.get());

    // The slider fills the space between the buttons with 2 pt to spare on either side: the minus
    // button ends at 48 and the plus button starts at width - 48.
    slider = kit::make<kit::Slider>(kit::Rect(50, 35, width - 100, 15));
    slider->minimumTrackTintColor = kAmountOrange;
    slider->thumbTintColor = kAmountOrange;
    slider->maximumTrackTintColor = kTrackGrey;
    slider->addTarget(self, &TenderOnceViewController::sliderChange, kit::ControlEvent::ValueChanged);
    backView2->addSubview(slider);

    const LabelLook detailLook{.font = kit::Font::systemFont(14), .textColor = kBodyText};
    bidNameL = UIInitLabel(kit::Rect(15, minValue->frame().maxY() + 10, width - 30, 20), detailLook,
                           std::nullopt, backView2.get());
    deadlineL = UIInitLabel(kit::Rect(15, bidNameL->frame().maxY() + 10, 100, 20), detailLook, std::nullopt,
                            backView2.get());
    yearRateL = UIInitLabel(kit::Rect(15, deadlineL->frame().maxY(), 150, 20), detailLook, std::nullopt,
                            backView2.get());
    // Nothing lies right of the repayment: it takes the panel's width, as the
    // title does, so that the longer repayment names show whole.
    repaymentL = UIInitLabel(kit::Rect(15, yearRateL->frame().maxY(), width - 30, 20), detailLook,
                             std::nullopt, backView2.get());

    // The term ends at 115, so the chooser starts at 125 and stops 10 short of the panel's edge:
    // 185 wide on a 320 pt screen.
    const double chooserX = deadlineL->frame().maxX() + 10;
    comboBox = kit::make<kit::ComboBox>(
        kit::Rect(chooserX, deadlineL->frame().y(), width - (deadlineL->frame().maxX() + 20), 20));
    comboBox->setPlaceholder(kCouponPrompt);
    comboBox->tag = 1;
    // Hidden until fillCoupons finds a coupon to offer.
    comboBox->hidden = true;
    comboBox->delegate = std::weak_ptr<kit::ComboBoxDelegate>(self);
    backView2->addSubview(comboBox);

    TendermoneyField =
        kit::make<kit::TextField>(kit::Rect((width - 120) / 2, repaymentL->frame().maxY() + 10, 120, 44));
    TendermoneyField->tag = 101;
    TendermoneyField->font = kit::Font::systemFont(20);
    TendermoneyField->textAlignment = kit::TextAlignment::Center;
    TendermoneyField->placeholder = "0";
    TendermoneyField->keyboardType = kit::KeyboardType::NumberPad;
    TendermoneyField->layer.borderWidth = 1;
    TendermoneyField->layer.borderColor = kFieldBorder;
    TendermoneyField->layer.cornerRadius = 5;
    TendermoneyField->textColor = kAmountText;
    TendermoneyField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    TendermoneyField->addTarget(self, &TenderOnceViewController::valueChange,
                                kit::ControlEvent::EditingChanged);
    backView2->addSubview(TendermoneyField);

    const kit::Rect field = TendermoneyField->frame();
    UIInitLabel(kit::Rect(field.midX() - 130, field.midY() - 15, 80, 30),
                LabelLook{.font = kit::Font::systemFont(14), .textColor = kit::Color::blackColor()},
                "投入金额", backView2.get());
    textLabel = UIInitLabel(kit::Rect(field.maxX() + 10, field.y(), 30, 30),
                            LabelLook{.font = kit::Font::boldSystemFont(14)}, "元", backView2.get());
    // This place holds while there is no password field; buildPasswordField moves the label below
    // that field.
    interestLabel = UIInitLabel(kit::Rect(width / 2 - 200, field.maxY(), 200, 25),
                                LabelLook{.font = kit::Font::systemFont(13),
                                          .textColor = kBorrowRed,
                                          .alignment = kit::TextAlignment::Center},
                                kNoIncome, backView2.get());
    interestLabel->backgroundColor = kit::Color::clear();

    // The button belongs to the page, not to the panel, so it stays put when the panel grows for
    // the password field.
    tenderBtn = kit::make<ButtonLayer>(kit::Rect(38, screen.height - 128, width - 76, 44), "确认投标");
    tenderBtn->addTarget(self, &TenderOnceViewController::tenderBtnClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(tenderBtn);
}

// ---- The amount

void TenderOnceViewController::sliderChange(kit::Control&) {
    // The slider moves in fractions but amounts are whole: 150.9 becomes 150 both in the field and
    // in the estimate, so the two agree.
    const int whole = static_cast<int>(std::trunc(slider->value()));
    TendermoneyField->setText(kit::format("%d", whole));
    getInterest(period, unitType, apr, whole, rType);
}

void TenderOnceViewController::cutValue() {
    stepBy(-1);
}

void TenderOnceViewController::addValue() {
    stepBy(1);
}

// The step starts from the slider's value, not from the field's text, and the result is read back
// from the slider. The field and the estimate therefore follow what the slider settled on.
void TenderOnceViewController::stepBy(double delta) {
    slider->setValue(slider->value() + delta, true);
    const int whole = static_cast<int>(std::trunc(slider->value()));
    TendermoneyField->setText(kit::format("%d", whole));
    getInterest(period, unitType, apr, whole, rType);
}

// While the person types, the slider and the estimate follow the text, but the text itself is not
// rewritten, so the typing isn't disturbed.
void TenderOnceViewController::valueChange() {
    const double typed = kit::doubleValue(TendermoneyField->text());
    slider->setValue(typed, true);
    getInterest(period, unitType, apr, typed, rType);
}

// Gives the interest earned on the amount at a yearly rate in percent. The unit is 1 for days, 0
// for months and -1 for years; kinds 2 and 3 earn simple interest, and others are worked out as
// equal monthly instalments. The result is NaN where the instalment formula has no finite value,
// and the caller has to handle that.
double TenderOnceViewController::estimatedIncome(double units, int unit, double rate, double amount,
                                                 int kind) {
    const double monthlyRate = rate / 12 / 100;
    double simple = 0;
    double months = 0;
    switch (unit) {
        case 1:
            // A year counts 360 days here: 10000 at 12% for 30 days earns 100.
            simple = rate / 360 / 100 * units * amount;
            break;
        case 0:
            // 10000 at 12% for 6 months earns 0.01 * 6 * 10000 = 600.
            simple = monthlyRate * units * amount;
            months = units;
            break;
        case -1:
            simple = rate / 100 * units * amount;
            // Instalments are counted in months, so a term of 2 years becomes 24.
            months = 12 * units;
            break;
        default:
            break;
    }
    // A term in days is not paid in monthly instalments: it earns the days'
    // interest, whatever the repayment is called.
    if (kind == 2 || kind == 3 || unit == 1) return simple;
    // The instalments are added up and the amount lent is taken off. For 10000 at 12% over 12
    // months the growth is about 1.1268, an instalment about 888.49 and the income about 661.85.
    const double growth = std::pow(1 + monthlyRate, months);
    const double income = months * (monthlyRate * amount * growth / (growth - 1)) - amount;
    // A rate of 0, or a unit that sets no months, makes the growth 1 and the divisor 0; the
    // outcome then isn't finite.
    return std::isfinite(income) ? income : std::nan("");
}

void TenderOnceViewController::getInterest(double units, int unit, double rate, double amount, int kind) {
    // A bid sold in shares keeps the price of a share where the estimate goes.
    if (shareMode) return;
    const double income = estimatedIncome(units, unit, rate, amount, kind);
    // An estimate that can't be worked out is shown as 0.00, not as "nan".
    interestLabel->setText(kit::format("总收益  %0.2f 元", std::isfinite(income) ? income : 0.0));
}

// ---- The tender

void TenderOnceViewController::tenderBtnClick() {
    // Tested before the alert is built, and once more when the person confirms.
    if (!tenderGate_.isOpen()) return;
    TendermoneyField->resignFirstResponder();
    const std::optional<std::int64_t> units = tenderedUnits(TendermoneyField->text());
    // A text that is no number is refused as one without digits is: below the minimum.
    if (units && static_cast<double>(*units) > maxAmount) {
        showTextBanner("超过最大投资额");
        return;
    }
    // Both bounds are allowed amounts: between 100 and 5000, a tender of 100 or of 5000 goes on to
    // the alert. For a bid sold in shares the same tests count shares.
    if (!units || static_cast<double>(*units) < minAmount) {
        showTextBanner("低于最小投资额");
        return;
    }
    // The amount checked is copied into the handler, so the tender sends exactly that, even if the
    // field changes while the alert is up.
    const std::int64_t amount = *units;
    auto alert = kit::make<kit::AlertView>("", "确认投标", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    std::weak_ptr<TenderOnceViewController> weak = sharedAs<TenderOnceViewController>();
    alert->showWithHandler([weak, amount](kit::AlertView& shown, int index) {
        auto self = weak.lock();
        // Nothing is sent if the page is gone, if another button than the confirming one was
        // tapped, or if the gate closed after the alert was opened. The last test stops a second
        // alert from sending a second tender.
        if (!self || index != shown.firstOtherButtonIndex() || !self->tenderGate_.isOpen()) return;
        const auto user = currentUser();
        // The deal password goes only through the wire cipher; an empty field
        // is sent as it is, and the server judges it.
        const std::string password = self->passwordField ? self->passwordField->text() : "";
        // The gate keeps the task, which both isOpen tests and the later lost test depend on.
        // Without a chosen coupon "rateIncrease" goes out empty, and so does "dealPwd" when the
        // terms ask for no password.
        self->tenderGate_.hold(self->requestClient->requestGet(
            kServicePath,
            {{"OPT", "16"},
             {"body", ""},
             {"amount", kit::format("%ld", amount)},
             {"borrowId", self->borrowId},
             {"rateIncrease", self->rateIncreaseId},
             {"dealPwd", self->isdealPwdNeed != 0 ? encryptDES::encrypt3DES(password, cipherKey()) : ""},
             {"userId", user ? user->userId.value_or("") : ""}},
            kRequestTender));
    });
}

void TenderOnceViewController::ControlAction() {
    TendermoneyField->resignFirstResponder();
    // Ends the typing in the password field too, which also lies in this panel.
    backView2->endEditing(true);
}

void TenderOnceViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex != 0) return;
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->setNavigationBarHidden(false, true);
    navigation->popToRootViewController(true);
}

void TenderOnceViewController::backToSuperView() {
    backClick();
}

void TenderOnceViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Replies

void TenderOnceViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

void TenderOnceViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    // Takes down the HUD that startRequest put up, before it is known which request was answered.
    HUDManager::hiddenHUD();
    // A tender's answer is its outcome's to tell (changeEnded).
    if (carries(task, kRequestTender)) return;
    const kit::Value value(reply);
    // From here on the reply is not a tender's, so a refusal belongs to another request, such as
    // the reading of the terms.
    if (!isSuccess(value)) {
        refused(replyMessage(value));
        return;
    }
    if (carries(task, kRequestTerms)) {
        loadTerms(value);
        // The gate hears of the reading only after loadTerms has put the new balance and bounds in
        // place.
        tenderGate_.readBack(task);
    }
}

void TenderOnceViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error& error) {
    // A tender whose answer never came may have been taken: the ledger of
    // changes says its outcome is unknown over these words, and the balance
    // and the open amount are read again.
    const bool lost = tenderGate_.lost(task);
    // A cancelled request ends without a word, as when the page is left while the terms load. A
    // lost tender goes on even when cancelled, because its outcome matters to the person.
    if (error.isCancellation() && !lost) return;
    HUDManager::hiddenHUD();
    showErrorBanner("服务器维护中");
    if (lost) getTenderInfo();
}

void TenderOnceViewController::networkError() {
    showErrorBanner("无可用网络");
}

bool TenderOnceViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const ChangeOutcome& outcome) {
    // Other tasks are answered with false and left alone; a tender's answer goes to one of the two
    // handlers below with the server's words.
    if (!carries(task, kRequestTender)) return false;
    return endByAnswer(
        outcome, [this](const std::string& words) { tenderAccepted(words); },
        [this](const std::string& words) { refused(words); });
}

void TenderOnceViewController::tenderAccepted(const std::string& words) {
    // Shut first, so that no further tender can be sent during the pause before the page returns
    // to the root.
    tenderGate_.shut();
    comboBox->hidden = true;
    // Cleared before the terms are read again, so the coupon just used is not carried on as the
    // chosen one.
    rateIncreaseId.clear();
    getTenderInfo();
    // Observers of "investRefresh" learn that a tender went through; the page names itself as the
    // sender by a weak pointer.
    kit::NotificationCenter::defaultCenter().post(
        "investRefresh", std::weak_ptr<TenderOnceViewController>(sharedAs<TenderOnceViewController>()));
    showSuccessBanner(words);
    std::weak_ptr<TenderOnceViewController> weak = sharedAs<TenderOnceViewController>();
    // The block holds the page weakly and does nothing if the page, or its navigation controller,
    // is gone by then.
    kit::dispatchAfter(kReturnDelay, [weak] {
        auto self = weak.lock();
        auto navigation = self ? self->navigationController() : nullptr;
        if (!navigation) return;
        navigation->setNavigationBarHidden(false, true);
        navigation->popToRootViewController(true);
    });
}

void TenderOnceViewController::refused(const std::string& message) {
    // A refusal without words shows no banner and opens nothing.
    if (message.empty()) return;
    showTextBanner(message);
    // Refusals that mention the short balance lead on to the recharge page; others end with the
    // banner. The test looks for the phrase anywhere in the server's message, so it depends on
    // that wording.
    if (message.find("余额不足") == std::string::npos) return;
    // The recharge asks for the real balances itself.
    auto recharge = kit::make<RechargeViewController>();
    recharge->allMoney = "0";
    recharge->usableMoney = "0";
    recharge->isRequestNet = true;
    if (auto navigation = navigationController()) navigation->pushViewController(recharge, true);
}

void TenderOnceViewController::loadTerms(const kit::Value& reply) {
    balancelLabel->setText(kit::format("%.2f", replyDouble(reply["availableBalance"])));
    bidNameL->setText("借款标题:" + displayText(reply["title"]));
    deadlineL->setText("借款期限:" + displayText(reply["deadline"]));
    yearRateL->setText("年利率:" + displayText(reply["annualRate"]) + "%");
    repaymentL->setText("还款方式:" + displayText(reply["paymentMode"]));
    // The bounds are whole yuan inside what the bid takes: the open amount
    // rounded up would be a tender the server refuses.
    needLabel->setText(kit::format("%.0f元", std::floor(replyDouble(reply["needAmount"]))));

    // Done before the split between shares and yuan, because a bid sold in shares returns early
    // and would otherwise get no coupon rows.
    fillCoupons(reply);

    isdealPwdNeed = replyInt(reply["isDealPassword"]);
    // Built once: the terms read again leave the password typed in it.
    if (isdealPwdNeed == 1 && !passwordField) buildPasswordField();

    // A minimum that reads as an integer below 1 marks a bid sold in shares. The field, the slider
    // and the bounds then count shares: the minimum is 1, and the maximum label written above is
    // replaced by the count in "needAccount".
    shareMode = replyInteger(reply["minTenderedSum"]) < 1;
    if (shareMode) {
        textLabel->setText("份");
        minValue->setText("1份");
        needLabel->setText(displayText(reply["needAccount"]) + "份");
    } else {
        textLabel->setText("元");
        // Rounded up where the maximum is rounded down: a minimum of 50.5 becomes 51, an open
        // amount of 1234.9 becomes 1234.
        minValue->setText(kit::format("%.0f元", std::ceil(replyDouble(reply["minTenderedSum"]))));
    }

    // The bounds are read back from the labels, so what is enforced is what is shown: "51元" gives
    // 51. The labels must therefore go on starting with a plain number, without a thousands
    // separator or leading words.
    minAmount = kit::doubleValue(minValue->text());
    maxAmount = kit::doubleValue(needLabel->text());
    // The range is set before the value, so the slider places the amount within the new bounds and
    // not within those of an earlier reading.
    slider->setMinimumValue(minAmount);
    slider->setMaximumValue(maxAmount);
    // The first reading fills in the lowest amount. Read again (the screen
    // shown again, a tender whose answer was lost) it leaves the amount the
    // person chose: a tender sent past an unknown outcome is theirs, not the
    // lowest, and an amount outside the new bounds is refused as typed.
    if (TendermoneyField->text().empty()) {
        TendermoneyField->setText(kit::format("%ld", kit::integerValue(minValue->text())));
    }
    slider->setValue(kit::doubleValue(TendermoneyField->text()));

    if (shareMode) {
        // The estimate's label shows the price of a share instead. The term and rate need no
        // update here, since getInterest returns at once in this mode.
        interestLabel->setText("每份金额为: " + displayText(reply["averageInvestAmount"]) + " 元");
        return;
    }
    const std::string deadline = displayText(reply["deadline"]);
    period = replyInt(reply["deadline"]);
    unitType = replyInt(reply["unit"]);
    // An ending of 年, 月 or 天 overrules the unit the reply sends; without such an ending the
    // reply's "unit" stands. The values are those estimatedIncome switches on.
    if (endsWith(deadline, "年")) {
        unitType = -1;
    } else if (endsWith(deadline, "月")) {
        unitType = 0;
    } else if (endsWith(deadline, "天")) {
        unitType = 1;
    }
    apr = replyDouble(reply["annualRate"]);
    // Just this exact name gets the instalment formula; other names, an empty one included, count
    // as the other repayment.
    rType = displayText(reply["paymentMode"]) == "等额本息" ? kEqualInstalments : kOtherRepayment;
    // Comes last, as it needs the term, unit, rate and kind stored above as well as the amount in
    // the field.
    getInterest(period, unitType, apr, kit::doubleValue(TendermoneyField->text()), rType);
}

// Rows and records are kept in step by position, because the chooser reports nothing but a row's
// index. The chosen coupon is checked only after the new records are complete.
void TenderOnceViewController::fillCoupons(const kit::Value& reply) {
    // A reload (after a tender) starts the rows over instead of adding to them.
    interestArr.clear();
    interestModelArr.clear();
    // A true "hasUserUseRate" skips the coupon list, so no coupon can be chosen from this reply.
    if (!kit::boolValue(reply["hasUserUseRate"])) {
        for (const auto& item : reply["lstUserRateIncreaseRecord"].items()) {
            auto coupon = RaiseInterestModel::fromReply(item);
            // A coupon without an end date gets no row, and so no record:
            // row i always chooses coupon i.
            if (coupon->endTime.empty()) continue;
            // An end time of "2016-06-30 23:59:59" gives the row "年化2.4% 2016-06-30 结束"; the
            // doubled sign prints one percent sign.
            interestArr.push_back(kit::format("年化2.4%% %@ 结束", coupon->endDate()));
            interestModelArr.push_back(coupon);
        }
    }
    if (!interestArr.empty()) {
        // The prompt takes row 0 and a null record goes with it, so the first coupon is at index 1
        // in both lists. Code that walks the records has to expect that null.
        interestArr.insert(interestArr.begin(), kCouponPrompt);
        interestModelArr.insert(interestModelArr.begin(), nullptr);
        comboBox->hidden = false;
    } else {
        interestArr = {kCouponPrompt, kSampleCouponRow, kSampleCouponRow, kSampleCouponRow};
    }
    comboBox->setRows(interestArr);
    // The coupon chosen stays chosen while it is still offered; one the terms
    // read again no longer list (used by a tender that went through) is not sent.
    const bool stillOffered =
        std::any_of(interestModelArr.begin(), interestModelArr.end(),
                    [&](const auto& coupon) { return coupon && coupon->interestId == rateIncreaseId; });
    // With nothing chosen the chooser's text is left as it is.
    if (!rateIncreaseId.empty() && !stillOffered) {
        rateIncreaseId.clear();
        comboBox->setText(kCouponPrompt);
    }
    const kit::Rect chooser = comboBox->frame();
    // One coupon makes two rows with the prompt, so a list 60 high; five coupons make six rows,
    // but the height stops at four, 120.
    const double rows = static_cast<double>(std::min(interestArr.size(), kCouponRowsShown));
    comboBox->setListFrame(
        kit::Rect(chooser.x(), chooser.maxY() + kCouponListOffset, chooser.width(), kCouponRowHeight * rows));
}

void TenderOnceViewController::buildPasswordField() {
    // Fields of an earlier call are taken out first, so a rebuild doesn't leave two on top of each
    // other.
    if (passwordField) passwordField->removeFromSuperview();
    if (passwordLabel) passwordLabel->removeFromSuperview();
    const double width = mainScreenSize().width;
    const kit::Rect field = TendermoneyField->frame();
    passwordField = kit::make<kit::TextField>(kit::Rect(width / 2 - 65, field.maxY() + 10, 130, 25));
    passwordField->font = kit::Font::systemFont(13);
    passwordField->placeholder = "请输入交易密码";
    passwordField->tag = 102;
    passwordField->secureTextEntry = true;
    passwordField->borderStyle = kit::TextBorderStyle::RoundedRect;
    passwordField->delegate = std::weak_ptr<kit::TextFieldDelegate>(sharedAs<TenderOnceViewController>());
    backView2->addSubview(passwordField);
    passwordLabel =
        UIInitLabel(kit::Rect(field.midX() - 130, field.maxY() + 5, 80, 30),
                    LabelLook{.font = kit::Font::boldSystemFont(14)}, "交易密码", backView2.get());
    // Makes room for the password: the amount field ends at 232, the password field spans 242 to
    // 267 and the estimate 277 to 302. The panel below then grows from 240 to 302.
    interestLabel->setFrame(kit::Rect(width / 2 - 100, passwordField->frame().maxY() + 10, 200, 25));
    // The panel grows to hold the field: no touch reaches a view outside its superview.
    const double panelHeight = std::max(kPanelHeight, interestLabel->frame().maxY());
    const kit::Rect panel = backView2->frame();
    backView2->setFrame(kit::Rect(panel.x(), panel.y(), panel.width(), panelHeight));
    // The background grows along with the panel, so a touch beside the password field ends the
    // typing too.
    panelBackground_->setFrame(kit::Rect(0, 0, panel.width(), panelHeight));
}

// ---- Coupons

void TenderOnceViewController::didChangeComboBoxValue(kit::ComboBox& box, int selectedIndex) {
    // Row 0 is the prompt, and a negative index is treated the same way: picking it withdraws the
    // coupon chosen before.
    if (selectedIndex <= 0) {
        box.setText(kCouponPrompt);
        rateIncreaseId.clear();
        return;
    }
    box.setText(kCouponChosen);
    const auto index = static_cast<std::size_t>(selectedIndex);
    // Rows can outnumber records, so the index is checked against the records, and a null record
    // is passed over.
    if (index < interestModelArr.size() && interestModelArr[index]) {
        rateIncreaseId = interestModelArr[index]->interestId;
    }
}

// ---- Typing

bool TenderOnceViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// A screen exactly kSmallScreenHeight high counts as small. Lifting and dropping the page both ask
// this, so a page that was lifted is also put back.
bool TenderOnceViewController::isSmallScreen() {
    return mainScreenSize().height <= kSmallScreenHeight;
}

void TenderOnceViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // The field is compared by address, so the password field, which has the same delegate,
    // doesn't lift the page.
    if (&textField != TendermoneyField.get() || !isSmallScreen()) return;
    const kit::Size screen = mainScreenSize();
    auto page = view();
    // Moves the whole page up to -130 to keep the amount in view above the keyboard;
    // keyboardWillHide brings it back.
    kit::animate(kSmallScreenLiftDuration, [page, screen] {
        page->setFrame(kit::Rect(0, kSmallScreenLift, screen.width, screen.height));
    });
}

void TenderOnceViewController::keyboardWillHide(const kit::Notification& notification) {
    BaseVC::keyboardWillHide(notification);
    if (!isSmallScreen()) return;
    const kit::Size screen = mainScreenSize();
    auto page = view();
    // Runs whichever field had the keyboard. A page that wasn't lifted is set to the top it
    // normally has, 64.
    kit::animate(kDropDuration,
                 [page, screen] { page->setFrame(kit::Rect(0, kPageTop, screen.width, screen.height)); });
}

}  // namespace mw

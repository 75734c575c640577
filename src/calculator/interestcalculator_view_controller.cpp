/*
 * Lets the user type an amount, a rate and a term, pick a repayment type, and shows the payment
 * and yield the server computes. Loading the view asks for the repayment types, whose reply fills
 * the drop-down and, for a calculator opened from a bid, writes the presets into the fields.
 * Edits, type changes and the presets all pass through calculateBtnClick, which copies the fields
 * into bidAmout, apr and deadLine, and then through loadRequest, which sends them. Both requests
 * share one client and are told apart by task tag. repayType counts from 1, with 0 meaning none
 * chosen.
 */
#include "calculator/interestcalculator_view_controller.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "calculator/calculator_bar.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Titles and units share the row index: rows 0 to 2 are the typed inputs, row 3 the repayment
// type, rows 4 and 5 the results. The term's unit is blank here because periodUnitLabel is laid
// over that place and changes with deadperiodUnit.
const std::array<const char*, 6> kRowTitles{"投标金额", "年利率",   "投标期限",
                                            "还款方式", "月还本息", "总收益"};
const std::array<const char*, 6> kRowUnits{"元", "%", " ", " ", " ", " "};
const std::array<const char*, 3> kPlaceholders{"请输入投标金额", "请输入年化率", "请输入投标期限"};
constexpr double kRowStep = 50;

}  // namespace

std::string rewardRatioText(double percent) {
    // Dividing the double by 100 lands beside the decimal the user meant
    // (0.7 / 100 is 0.006999999999999999), so the percent's own shortest
    // digits are shifted two places instead.
    std::array<char, 512> buffer{};
    // Without a precision, to_chars writes the fewest digits that read back as the same double,
    // and the fixed format keeps an exponent out. The longest finite double needs fewer than 512
    // characters in this form.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent, std::chars_format::fixed);
    std::string digits(buffer.data(), result.ptr);
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Padding to three digits guarantees two to move behind the point and at least one to stay in
    // front. For 12.25 the whole part becomes "012", the fraction "1225" and the whole part "0",
    // giving "0.1225".
    if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
    fraction.insert(0, whole.substr(whole.size() - 2));
    whole.erase(whole.size() - 2);
    // Strips leading zeros but keeps the last digit: when all are zeros, the search yields npos
    // and the minimum falls back to size - 1.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // If the fraction is all zeros, npos + 1 wraps to 0 and the whole fraction is erased. For 250
    // the fraction "50" becomes "5" and the result is "2.5".
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // Zero returns before the sign is put back, so a negative zero also reads "0".
    if (whole == "0" && fraction.empty()) return "0";
    return sign + whole + (fraction.empty() ? std::string() : "." + fraction);
}

InterestcalculatorViewController::~InterestcalculatorViewController() = default;

std::shared_ptr<InterestcalculatorViewController> InterestcalculatorViewController::presetFor(
    const Investment& bid) {
    auto calculator = kit::make<InterestcalculatorViewController>();
    calculator->hidesBottomBarWhenPushed = true;
    // A status other than 0 makes typesArrived call setValue, which is what puts these presets on
    // the screen.
    calculator->status = 1;
    calculator->bidAmout = kit::format("%.0f", bid.amount);
    calculator->apr = kit::format("%.0f", bid.rate);
    calculator->deadLine = bid.time;
    // repayType is unsigned, so a negative value would turn into a huge position; it becomes 0,
    // none chosen, instead.
    calculator->repayType = bid.repayType > 0 ? static_cast<std::uint64_t>(bid.repayType) : 0;
    calculator->bonus = bid.bonus;
    calculator->deadType = bid.deadType;
    calculator->awardScale = bid.awardScale;
    calculator->deadperiodUnit = bid.deadperiodUnit;
    return calculator;
}

// ---- Life

void InterestcalculatorViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    // The handler for this reply writes to the combo box and labels that initView creates, so the
    // reply must not be delivered before initView has run.
    requestData();
    initView();
}

void InterestcalculatorViewController::initData() {
    types = RepaymentTypes();
}

void InterestcalculatorViewController::initNavigationBar() {
    dressCalculatorBar(*this, kTitle);
    installCalculatorBackItem(sharedAs<InterestcalculatorViewController>(),
                              &InterestcalculatorViewController::backClick);
}

void InterestcalculatorViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<InterestcalculatorViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();
    const double screenWidth = mainScreenSize().width;
    const double panelWidth = screenWidth - 20;

    scrollView = kit::make<kit::ScrollView>(bounds);
    scrollView->backgroundColor = kPageBackground;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    scrollView->setContentSize({bounds.width(), kContentHeight});
    page->addSubview(scrollView);

    topView = kit::make<kit::View>(kit::Rect(10, 10, panelWidth, 400));
    topView->backgroundColor = kit::Color::whiteColor();
    topView->layer.cornerRadius = 4;
    topView->clipsToBounds = true;
    scrollView->addSubview(topView);

    // Added before the labels and fields so that it lies beneath them: a tap on the bare panel
    // ends editing, while the fields still receive their own touches.
    tapArea = kit::make<kit::Control>(kit::Rect(0, 0, bounds.width(), bounds.height()));
    tapArea->addTarget(self, &InterestcalculatorViewController::controlAction,
                       kit::ControlEvent::TouchUpInside);
    topView->addSubview(tapArea);

    const LabelLook titleLook{.font = kit::Font::systemFont(16), .alignment = kit::TextAlignment::Right};
    // The two result rows' titles stand apart from the inputs' in blue.
    const LabelLook resultTitleLook{
        .font = kit::Font::systemFont(16), .textColor = kFigureBlue, .alignment = kit::TextAlignment::Right};
    for (std::size_t i = 0; i < kRowTitles.size(); ++i) {
        // Rows are 50 apart starting at 20, so the term is at 120 and the results at 220 and 270,
        // the same heights periodUnitLabel, monPayValue and sumValue use below.
        const double y = 20 + kRowStep * static_cast<double>(i);
        UIInitLabel(kit::Rect(30, y, 70, 30), i >= 4 ? resultTitleLook : titleLook, kRowTitles[i],
                    topView.get());
        UIInitLabel(kit::Rect(panelWidth / 2 + 15, y, 100, 30), titleLook, kRowUnits[i], topView.get());
    }
    periodUnitLabel = UIInitLabel(kit::Rect(panelWidth / 2 + 15, 120, 100, 30), titleLook, "", topView.get());

    std::array<std::shared_ptr<kit::TextField>, 3> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto field = kit::make<kit::TextField>(
            kit::Rect(panelWidth / 2 - 45, 18 + kRowStep * static_cast<double>(i), 140, 35));
        field->borderStyle = kit::TextBorderStyle::RoundedRect;
        field->keyboardType = kit::KeyboardType::DecimalPad;
        field->font = kit::Font::systemFont(12);
        field->placeholder = kPlaceholders[i];
        // Gives 100, 101 and 102, matching kAmountTag, kRateTag and kTermTag, so the loop order
        // has to stay amount, rate, term.
        field->tag = kAmountTag + static_cast<int>(i);
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        field->addTarget(self, &InterestcalculatorViewController::calculateBtnClick,
                         kit::ControlEvent::EditingChanged);
        topView->addSubview(field);
        inputs[i] = field;
    }
    amountField = inputs[0];
    rateField = inputs[1];
    termField = inputs[2];

    repayment = kit::make<kit::ComboBox>(kit::Rect(panelWidth / 2 - 45, 168, 140, 35));
    repayment->setPlaceholder("- 请选择 -");
    repayment->tag = kComboTag;
    repayment->delegate = std::static_pointer_cast<kit::ComboBoxDelegate>(self);
    topView->addSubview(repayment);

    const LabelLook resultLook{.font = kit::Font::systemFont(16), .textColor = kit::Color::redColor()};
    monPayValue = UIInitLabel(kit::Rect(panelWidth / 2 - 40, 220, 150, 30), resultLook, "", topView.get());
    sumValue = UIInitLabel(kit::Rect(panelWidth / 2 - 40, 270, 150, 30), resultLook, "", topView.get());
}

std::vector<std::shared_ptr<kit::TextField>> InterestcalculatorViewController::fields() const {
    return {amountField, rateField, termField};
}

void InterestcalculatorViewController::controlAction() {
    for (const auto& field : fields()) {
        if (field) field->resignFirstResponder();
    }
}

void InterestcalculatorViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

bool InterestcalculatorViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void InterestcalculatorViewController::placeList() {
    // The scroll view gets its delegate before the combo box is made, so a scroll callback in
    // between would find repayment still null.
    if (!repayment || !scrollView) return;
    const kit::Rect box = repayment->frame();
    // The box's frame is relative to topView, which sits at (10, 10) in the scroll view. The 45 is
    // that offset plus the box's height of 35, so an unscrolled list starts at 168 + 45 = 213,
    // right under the box. The height follows the number of types, so typesArrived calls this
    // again after filling the rows.
    kit::Rect list(box.x() + 10, box.y() + 45 - scrollView->contentOffset().y, box.width(),
                   kit::ComboBox::kRowHeight * static_cast<double>(types.count()));
    // Once the view is in a window, the frame is converted from the page's coordinates to the
    // window's.
    if (const kit::View* window = view()->window()) list = view()->convertRect(list, window);
    repayment->setListFrame(list);
}

void InterestcalculatorViewController::scrollViewDidScroll(kit::ScrollView&) {
    placeList();
}

void InterestcalculatorViewController::didChangeComboBoxValue(kit::ComboBox&, int selectedIndex) {
    // The combo box counts from 0 and repayType from 1, so the first entry is stored as 1. An
    // index of -1 would wrap round to 0, none chosen.
    repayType = static_cast<std::uint64_t>(selectedIndex) + 1;
    calculateBtnClick();
}

// ---- Requests

std::shared_ptr<NetWorkClient> InterestcalculatorViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Held weakly because the controller owns the client; a strong pointer back would keep
        // both alive.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<InterestcalculatorViewController>());
    }
    return requestClient;
}

void InterestcalculatorViewController::requestData() {
    client()->requestGet(kServicePath, RepaymentTypes::request(), kRequestTypes);
}

// Needs the types list to be loaded, since the chosen type's name is looked up in it; typesArrived
// is the caller.
void InterestcalculatorViewController::setValue() {
    amountField->setText(bidAmout);
    rateField->setText(apr);
    termField->setText(deadLine);
    switch (deadperiodUnit) {
        case kUnitMonth:
            periodUnitLabel->setText("月");
            break;
        case kUnitDay:
            periodUnitLabel->setText("日");
            break;
        case kUnitYear:
            periodUnitLabel->setText("年");
            break;
        default:
            break;
    }
    // The range check protects the lookup at repayType - 1; a position of 0 or beyond the list
    // leaves the box's text alone.
    if (repayType >= 1 && repayType <= types.count()) repayment->setText(types.names()[repayType - 1]);
    // The first calculation reads the fields as an edit does, so the same
    // inputs never give two results (a term in years goes in months).
    calculateBtnClick();
}

std::string InterestcalculatorViewController::termForUnit(const std::string& term) const {
    switch (deadperiodUnit) {
        case kUnitMonth:
            return term;
        case kUnitYear:
            // Two years are sent as "24".
            return kit::format("%d", kit::intValue(term) * 12);
        // Covers days and also a unit that is none of the three constants.
        default:
            return "1";
    }
}

void InterestcalculatorViewController::calculateBtnClick() {
    // One empty field stops everything: nothing is sent, and bidAmout, apr and deadLine keep their
    // earlier values.
    if (amountField->text().empty() || rateField->text().empty() || termField->text().empty()) {
        showErrorBanner(kIncomplete);
        return;
    }
    bidAmout = amountField->text();
    apr = rateField->text();
    // Converts from the field's text, not from deadLine, so repeated calculations never multiply
    // twice: with years as the unit, a field showing "2" gives "24" each time.
    deadLine = termForUnit(termField->text());
    loadRequest();
}

void InterestcalculatorViewController::loadRequest() {
    // No request can be built without a type of the list.
    if (repayType == 0) return;
    const auto typeId = types.idAt(repayType - 1);
    if (!typeId) return;
    kit::Parameters parameters{{"OPT", kCalculation},
                               {"body", ""},
                               {"amount", bidAmout},
                               {"apr", apr},
                               {"deadline", deadLine},
                               {"repayType", *typeId},
                               {"loadType", status != 0 ? "1" : "0"}};
    // deadType has one value, so at most one of the two reward parameters is sent; other kinds
    // send neither. A fixed reward of 5 goes out as "5.00".
    if (deadType == kRewardRatio) parameters["awardScale"] = rewardRatioText(awardScale);
    if (deadType == kFixedReward) parameters["bonus"] = kit::format("%.2f", bonus);
    client()->requestGet(kServicePath, parameters, kRequestCalculation);
}

// ---- Replies

void InterestcalculatorViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    if (!task) return;
    const kit::Value answer(reply);
    // Checked before the tags, so a refusal of either request shows the server's message and
    // leaves the types and results on screen as they were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kRequestTypes)) typesArrived(answer);
    if (task->hasTag(kRequestCalculation)) calculationArrived(answer);
}

void InterestcalculatorViewController::typesArrived(const kit::Value& reply) {
    types = RepaymentTypes::fromReply(reply);
    // Without types there is nothing to choose from, so the presets are not filled in either.
    if (types.empty()) return;
    repayment->setRows(types.names());
    placeList();
    if (status != 0) {
        setValue();
    } else {
        periodUnitLabel->setText("月");
        // A plain open counts the term in months, which makes termForUnit send the typed number
        // unchanged. No calculation starts here; it waits for the user's input.
        deadperiodUnit = kUnitMonth;
    }
}

void InterestcalculatorViewController::calculationArrived(const kit::Value& reply) {
    // The payment is formatted to two decimals, so 1234.5 shows as "1234.50元", while the yield
    // below keeps the text taken from the reply.
    monPayValue->setText(kit::format("%.2f元", replyDouble(reply["monPay"])));
    // A reply without a yield shows none.
    const auto sum = replyText(reply["sum"]);
    sumValue->setText(sum ? *sum + "元" : std::string());
}

void InterestcalculatorViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

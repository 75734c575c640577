/*
 * Collects a loan's terms in a form, sends them to the server and shows the answer as four figures
 * and a table. The ways are requested on load; waysArrived fills the combo box, and until then
 * calculateBtnClick has no way to send. Both requests share one client and one
 * httpResponseSuccess, which tells them apart by tag. calculationArrived replaces repaymentCal and
 * collectionArrays, then setView writes the figures, resizes the table, its panel and the scroll
 * content, and reloads the rows, which the table methods read from collectionArrays.
 */
#include "calculator/repayment_view_controller.h"

#include <array>

#include "calculator/calculator_bar.h"
#include "calculator/repaymentcalculator_cell.h"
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

const std::array<const char*, 4> kInputTitles{"借款金额", "年利率", "借款期限", "还款方式"};
// One entry fewer than kInputTitles: the fourth row holds the combo box, and initView gives it an
// empty unit.
const std::array<const char*, 3> kInputUnits{"元", "%", "月"};
const std::array<const char*, 3> kRepaymentPlaceholders{"请输入借款金额", "请输入年利率", "请输入借款期限"};
// Title i stands beside resultLabels[i], which setView fills by fixed index, so a new order here
// needs the same change there and in the unit test for row 1 in initView.
const std::array<const char*, 4> kResultTitles{"借款总额   |  ", "月利率   |  ", "月还本息   |  ",
                                               "还款本息总额   |  "};

// Adds the panel to the parent and also returns it, so the caller can fill it and, as with
// downView, resize it later.
std::shared_ptr<kit::View> addPanel(kit::View& parent, const kit::Rect& frame) {
    auto panel = kit::make<kit::View>(frame);
    panel->backgroundColor = kit::Color::whiteColor();
    panel->layer.cornerRadius = 4;
    panel->clipsToBounds = true;
    parent.addSubview(panel);
    return panel;
}

void addHeading(kit::View& parent, const kit::Rect& frame, const std::string& text) {
    auto heading = UIInitLabel(frame,
                               LabelLook{.font = kit::Font::boldSystemFont(14),
                                         .alignment = kit::TextAlignment::Center,
                                         .background = kTrackGrey},
                               text, &parent);
    heading->layer.cornerRadius = 5;
    heading->clipsToBounds = true;
}

}  // namespace

// Judges single characters, not the number they form: "12.5" passes, while "-5" and "1,5" fail at
// the sign and the comma. Full-width digits fail too, as their UTF-8 bytes lie outside the range
// '0' to '9'.
bool isCalculatorInput(const std::string& text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '\n')) return false;
    }
    return true;
}

RepaymentViewController::~RepaymentViewController() = default;

void RepaymentViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    // waysArrived uses wayComboBox without a null check, so it counts on the reply being delivered
    // after initView has built the box.
    requestData();
    initView();
    // Has to follow initView, which creates listView.
    listView->separatorInset = {0, 0, 0, 0};
}

void RepaymentViewController::initData() {
    // With no types and no records, the table has zero rows and calculateBtnClick finds no
    // identifier until replies come in.
    types = RepaymentTypes();
    repaymentCal = std::make_shared<Repaymentcalculator>();
    collectionArrays.clear();
}

void RepaymentViewController::initNavigationBar() {
    dressCalculatorBar(*this, kTitle);
    installCalculatorBackItem(sharedAs<RepaymentViewController>(), &RepaymentViewController::backClick);
}

void RepaymentViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<RepaymentViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const kit::Rect bounds = page->bounds();
    const double screenWidth = mainScreenSize().width;
    const double panelWidth = screenWidth - 20;
    const kit::Font font14 = kit::Font::systemFont(14);
    const LabelLook leftLook{.font = font14};
    const LabelLook rightLook{.font = font14, .alignment = kit::TextAlignment::Right};
    const LabelLook centreLook{.font = font14, .alignment = kit::TextAlignment::Center};

    scrollView = kit::make<kit::ScrollView>(bounds);
    scrollView->backgroundColor = kPageBackground;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    // The page listens to scrolling so that placeList can move the drop-down list along with its
    // box.
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    page->addSubview(scrollView);

    // The form.
    topView = addPanel(*scrollView, kit::Rect(10, 10, panelWidth, 225));
    tapArea = kit::make<kit::Control>(kit::Rect(0, 0, bounds.width(), bounds.height()));
    tapArea->addTarget(self, &RepaymentViewController::controlAction, kit::ControlEvent::TouchUpInside);
    topView->addSubview(tapArea);
    for (std::size_t i = 0; i < kInputTitles.size(); ++i) {
        // Rows start at 20, 60, 100 and 140; the fields below start 2 higher and are 5 taller than
        // the labels, and the combo box at 143 belongs to the fourth row.
        const double y = 20 + 40 * static_cast<double>(i);
        UIInitLabel(kit::Rect(30, y, 70, 30), rightLook, kInputTitles[i], topView.get());
        UIInitLabel(kit::Rect(250, y, 15, 30), leftLook, i < kInputUnits.size() ? kInputUnits[i] : "",
                    topView.get());
    }
    std::array<std::shared_ptr<kit::TextField>, 3> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // On a panel 300 wide the fields span x 105 to 245, just short of the units, which stand
        // at a fixed 250.
        auto field = kit::make<kit::TextField>(
            kit::Rect(panelWidth / 2 - 45, 18 + 40 * static_cast<double>(i), 140, 35));
        field->borderStyle = kit::TextBorderStyle::RoundedRect;
        field->placeholder = kRepaymentPlaceholders[i];
        field->font = kit::Font::systemFont(12);
        field->keyboardType = kit::KeyboardType::DecimalPad;
        field->tag = kAmountTag + static_cast<int>(i);
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        topView->addSubview(field);
        inputs[i] = field;
    }
    // calculateBtnClick sends these as "borrowSum", "yearRate" and "borrowTime", so the row order
    // of the titles and placeholders must match.
    amountField = inputs[0];
    rateField = inputs[1];
    termField = inputs[2];

    wayComboBox = kit::make<kit::ComboBox>(kit::Rect(panelWidth / 2 - 45, 143, 140, 25));
    wayComboBox->setPlaceholder("- 请选择 -");
    wayComboBox->tag = kComboTag;
    topView->addSubview(wayComboBox);

    calculateBtn = kit::Button::withType(kit::ButtonType::Custom);
    // topView is 225 high, which puts the button at y 185, level with the check box.
    calculateBtn->setFrame(kit::Rect(65, topView->frame().height() - 40, 80, 25));
    calculateBtn->setTitle("计算", kit::ControlState::Normal);
    calculateBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    calculateBtn->layer.cornerRadius = 3;
    calculateBtn->backgroundColor = calculatorButtonGreen();
    calculateBtn->addTarget(self, &RepaymentViewController::calculateBtnClick,
                            kit::ControlEvent::TouchUpInside);
    topView->addSubview(calculateBtn);

    check = kit::make<kit::CheckBox>(kit::Rect(185, 185, 100, 25));
    check->init();
    check->setUncheckedImage("checkbox3_unchecked.png");
    check->setCheckedImage("checkbox3_checked.png");
    check->titleLabel()->setFont(kit::Font::boldSystemFont(13));
    check->setTitle("天标");
    check->titleLabel()->textColor = kit::Color::darkGrayColor();
    topView->addSubview(check);

    // The figures.
    middleView = addPanel(*scrollView, kit::Rect(10, 245, panelWidth, 210));
    for (std::size_t i = 0; i < kResultTitles.size(); ++i) {
        const double y = 55 + 40 * static_cast<double>(i);
        UIInitLabel(kit::Rect(35, y, 100, 30), rightLook, kResultTitles[i], middleView.get());
        auto value = UIInitLabel(kit::Rect(150, y, 100, 30), leftLook, "", middleView.get());
        value->tag = kResultTag + static_cast<int>(i);
        // Appended in row order, so index i is row i. The vector is not cleared here: a second run
        // would add four labels while setView went on writing to the first four.
        resultLabels.push_back(value);
        UIInitLabel(kit::Rect(bounds.width() / 2 + 70, y, 30, 30), leftLook, i == 1 ? "%" : "元",
                    middleView.get());
    }
    // The headings are children of scrollView, not of the panels, so their y counts from the
    // scroll content: 260 is 15 below the top of middleView, and 475 is 10 below the top of
    // downView.
    addHeading(*scrollView, kit::Rect(20, 260, screenWidth - 40, 30), "计算结果");

    // The schedule.
    downView = addPanel(*scrollView, kit::Rect(10, kDownViewY, panelWidth, 135));
    addHeading(*scrollView, kit::Rect(20, 475, screenWidth - 40, 30), "还款明细");
    UIInitLabel(kit::Rect(20, 50, 40, 30), centreLook, "期数", downView.get());
    UIInitLabel(kit::Rect(80, 50, 120, 30), centreLook, "月还本息", downView.get());
    UIInitLabel(kit::Rect(190, 50, 100, 30), centreLook, "本息余额", downView.get());
    listView = kit::make<kit::TableView>(kit::Rect(0, kScheduleTop, downView->frame().width(), 240),
                                         kit::TableViewStyle::Plain);
    listView->backgroundColor = kit::Color::whiteColor();
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    downView->addSubview(listView);

    // Before any result the content ends at 465 + 135 + 10 = 610; setView works this out again
    // once the schedule has its height.
    scrollView->setContentSize({bounds.width(), downView->frame().maxY() + 10});
}

void RepaymentViewController::controlAction() {
    for (const auto& field : {amountField, rateField, termField}) field->resignFirstResponder();
}

void RepaymentViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

bool RepaymentViewController::shouldChangeCharactersInRange(kit::TextField&, kit::Range,
                                                            const std::string& replacement) {
    // Only the inserted piece is tested, not the text the field would end up with.
    return isCalculatorInput(replacement);
}

bool RepaymentViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void RepaymentViewController::placeList() {
    // initView sets scrollView before wayComboBox, so a scroll callback in between finds no box to
    // place the list under.
    if (!wayComboBox || !scrollView) return;
    const kit::Rect box = wayComboBox->frame();
    // The scroll offset is taken off because the list does not scroll with the form: a box at y
    // 143 with the content scrolled by 50 gives 143 + 30 - 50 = 123. The height is one combo row
    // for each type, so types must be current.
    kit::Rect list(box.x() + 8, box.y() + 30 - scrollView->contentOffset().y, box.width(),
                   kit::ComboBox::kRowHeight * static_cast<double>(types.count()));
    // Converted to window coordinates when the page is in a window; otherwise the rectangle stays
    // in the page's own.
    if (const kit::View* window = view()->window()) list = view()->convertRect(list, window);
    wayComboBox->setListFrame(list);
}

void RepaymentViewController::scrollViewDidScroll(kit::ScrollView& scrolled) {
    // listView has this same object as its delegate, so the address check keeps the table's own
    // scrolling from moving the list.
    if (&scrolled == scrollView.get()) placeList();
}

// ---- Requests

std::shared_ptr<NetWorkClient> RepaymentViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak because the page owns the client; a strong pointer back would keep both alive.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RepaymentViewController>());
    }
    return requestClient;
}

void RepaymentViewController::requestData() {
    client()->requestGet(kServicePath, RepaymentTypes::request(), kRequestWays);
}

void RepaymentViewController::calculateBtnClick() {
    // Comes before the checks, so editing ends even when the press leads only to a banner.
    controlAction();
    if (amountField->text().empty() || rateField->text().empty() || termField->text().empty()) {
        showErrorBanner(kIncomplete);
        return;
    }
    // Without the ways there is no way to name.
    const auto way = types.idAt(static_cast<std::size_t>(std::max(0, wayComboBox->selectedIndex())));
    if (!way) return;
    kit::Parameters parameters{{"OPT", kCalculation},
                               {"body", ""},
                               {"borrowSum", amountField->text()},
                               {"yearRate", rateField->text()},
                               {"borrowTime", termField->text()},
                               {"repayWay", *way},
                               {"isDay", kit::format("%d", check->isChecked() ? 1 : 0)}};
    client()->requestGet(kServicePath, parameters, kRequestCalculation);
}

// ---- Replies

void RepaymentViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    if (!task) return;
    const kit::Value answer(reply);
    // A refusal of either request stops here, so the types, figures and schedule already held stay
    // unchanged.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kRequestWays)) waysArrived(answer);
    if (task->hasTag(kRequestCalculation)) calculationArrived(answer);
}

void RepaymentViewController::waysArrived(const kit::Value& reply) {
    // Replaced even when the reply lists nothing; calculateBtnClick then finds no identifier and
    // sends nothing.
    types = RepaymentTypes::fromReply(reply);
    if (types.empty()) return;
    wayComboBox->setRows(types.names());
    // Has to follow the assignment of types, whose count sets the list's height.
    placeList();
}

void RepaymentViewController::calculationArrived(const kit::Value& reply) {
    // The old schedule goes first, since the loop only appends; setView comes last because it
    // sizes the table by the number of records.
    collectionArrays.clear();
    repaymentCal = Repaymentcalculator::fromReply(reply);
    for (const kit::Value& entry : reply["list"].items()) {
        if (entry.isObject()) collectionArrays.push_back(RepaymentcalculatorMode::fromEntry(entry));
    }
    setView();
}

void RepaymentViewController::setView() {
    // Taken from the field and not from the reply, so it shows what the field holds when the
    // answer arrives.
    resultLabels[0]->setText(amountField->text());
    // The monthly rate in per cent, to the hundredth that rates are quoted in.
    resultLabels[1]->setText(kit::format("%0.2f", repaymentCal->monRate * 100));
    resultLabels[2]->setText(kit::format("%0.2f", repaymentCal->monPay));
    resultLabels[3]->setText(kit::format("%0.2f", repaymentCal->allPay));

    // The whole "or" is the condition: the single-payment way or a checked box gives one row,
    // anything else a row for each record. Twelve records make the table 480 high, downView 480 +
    // 85 + 25 = 590, and the content 465 + 590 + 10 = 1065.
    const double scheduleHeight = wayComboBox->selectedIndex() == kSinglePaymentWay || check->isChecked()
                                      ? kRowHeight
                                      : kRowHeight * static_cast<double>(collectionArrays.size());
    listView->setFrame(kit::Rect(0, kScheduleTop, downView->frame().width(), scheduleHeight));
    const double screenWidth = mainScreenSize().width;
    downView->setFrame(kit::Rect(10, kDownViewY, screenWidth - 20, scheduleHeight + kScheduleTop + 25));
    // Reads the bottom edge of downView, so it must come after the panel's new frame is set.
    scrollView->setContentSize({view()->bounds().width(), downView->frame().maxY() + 10});
    listView->reloadData();
}

void RepaymentViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Schedule

int RepaymentViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Counts the records held, whatever height setView has given the table.
    return static_cast<int>(collectionArrays.size());
}

double RepaymentViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // Must stay the same constant that setView multiplies by, or the table's frame would no longer
    // fit its rows.
    return kRowHeight;
}

std::shared_ptr<kit::TableViewCell> RepaymentViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<RepaymentcalculatorCell>(
        tableView.dequeueReusableCell(RepaymentcalculatorCell::kIdentifier));
    // The cast gives null when there is no cell to reuse or it is of another class; a new one is
    // then made under the same identifier.
    if (!cell) {
        cell = kit::make<RepaymentcalculatorCell>(kit::TableViewCellStyle::Subtitle,
                                                  RepaymentcalculatorCell::kIdentifier);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An index beyond the current records returns the cell unfilled instead of reading past the
    // vector.
    if (row >= collectionArrays.size()) return cell;
    const auto& record = collectionArrays[row];
    // The period number comes from the position, counted from 1, so row 0 shows "1". It is written
    // into the shared record before the cell is filled from it.
    record->num = kit::format("%ld", static_cast<long>(indexPath.row) + 1);
    cell->fillCellWithObject(record);
    return cell;
}

}  // namespace mw

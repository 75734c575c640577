/*
 * Shows the settings of an automatic bidding robot, lets the user edit them, and starts or stops
 * the robot on the server. Operation 63 loads the robot into number members and text fields, and
 * setViewValue then carries the numbers into the choosers and boxes. Later picks come back through
 * the combo box and check box callbacks into the same members. A start sends the members and field
 * texts as operation 62, while a stop sends the user's and the robot's ids as 64.
 * TenderRobotFlags, which outlives the screen, decides what the start and fill buttons do next,
 * and switchGate_ decides whether a start or stop may go out.
 */
#include "invest/tender_robot_view_controller.h"

#include "invest/tender_robot_flags.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/ui/window.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Slots of selectArr. initData fills them before initView hands the rows to the choosers.
constexpr std::size_t kTermRows = 0;
constexpr std::size_t kMonthRows = 1;
constexpr std::size_t kDayRows = 2;
constexpr std::size_t kGrades = 3;
// The term chooser's last row stands for two years.
constexpr int kTwoYearsRow = 12;
// Rows 0 to 11 are 1 to 12 months, so row + 1 gives the months there. Row 12 would give 13 by that
// rule, hence a number of its own.
constexpr int kTwoYears = 24;

// The rows of the title labels that lie left aligned further in.
bool isIndentedRow(std::size_t row) {
    // Rows count from 0 in titleArr, so 5 is "借款额度范围" and 10 is "借款类型". Reordering titleArr means
    // changing these numbers too.
    return row == 5 || row == 6 || row == 7 || row == 8 || row == 10;
}

// Counts from 1, so row i carries the number i + 1: numbered(30, "天") runs from "1天" to "30天".
// Both entry and didChangeComboBoxValue rely on this shift.
std::vector<std::string> numbered(int count, const std::string& unit) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(std::to_string(i) + unit);
    return rows;
}

// The frame is in the coordinates of `parent`. The delegate is what brings the Return key to
// textFieldShouldReturn.
std::shared_ptr<kit::TextField> addField(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame,
                                         const std::shared_ptr<kit::TextFieldDelegate>& delegate) {
    auto field = kit::make<kit::TextField>(frame);
    field->borderStyle = kit::TextBorderStyle::RoundedRect;
    field->delegate = delegate;
    parent->addSubview(field);
    return field;
}
}  // namespace

TenderRobotViewController::~TenderRobotViewController() = default;

// ---- Lifecycle

void TenderRobotViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The order matters: initView reads the titles and rows that initData sets, and the reply to
    // requestData is written into the widgets that initView makes.
    initData();
    initView();
    requestData();
}

void TenderRobotViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // initView has already run this once when the page first appears. The back item is then kept,
    // and the bar is dressed again.
    initNavigationBar();
}

void TenderRobotViewController::viewDidAppear(bool animated) {
    PlainViewController::viewDidAppear(animated);
    // Only now does the page lie where it shows in the window.
    placeLists();
}

void TenderRobotViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made by the first request, so there is none if the load ended at the re-login
    // prompt.
    if (requestClient) requestClient->cancel();
}

void TenderRobotViewController::initData() {
    selectArr[kTermRows] = numbered(12, "月");
    // Has to be pushed last: its index, 12, is what kTwoYearsRow stands for.
    selectArr[kTermRows].push_back(std::to_string(kTwoYears) + "月");
    selectArr[kMonthRows] = numbered(12, "月");
    selectArr[kDayRows] = numbered(30, "天");
    selectArr[kGrades] = {"HR", "CC", "BB", "A", "D", "E", "AA"};
    titleArr = {
        "投资机器人状态:", "你的账户余额:", "有效期类型:", "有效期:",      "每次投标金额", "借款额度范围",
        "利率范围",        "借款期限",      "信用等级",    "账户保留金额", "借款类型"};
    isTwoClick = true;
}

// ---- Views

void TenderRobotViewController::initView() {
    initNavigationBar();
    const kit::Size screen = mainScreenSize();
    auto self = sharedAs<TenderRobotViewController>();
    const auto& flags = TenderRobotFlags::shared();

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, screen.width, screen.height));
    scrollView->backgroundColor = kit::Color::whiteColor();
    scrollView->setContentSize(kit::Size{screen.width, kContentHeight});
    // Scrolling has to reach scrollViewDidScroll, or the choosers' lists would stay behind while
    // the page moves.
    scrollView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(scrollView);

    // Under everything else: a touch on the free space ends the typing.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, screen.width, kContentHeight));
    background->backgroundColor = kit::Color::clear();
    background->addTarget(self, &TenderRobotViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(background);

    for (std::size_t row = 0; row < titleArr.size(); ++row) {
        // Row 5 lies at 190 and row 10 at 365. The widgets below have heights set by hand to
        // match, so adding a title in the middle means moving them as well.
        const double y = 15 + 35 * static_cast<double>(row);
        const bool indented = isIndentedRow(row);
        UIInitLabel(kit::Rect(indented ? 28 : 5, y, 130, 30),
                    LabelLook{.font = kit::Font::boldSystemFont(14),
                              .alignment = indented ? kit::TextAlignment::Left : kit::TextAlignment::Right},
                    titleArr[row], scrollView.get());
    }

    statelabel =
        UIInitLabel(kit::Rect(140, 15, 130, 30),
                    LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
                    kOffState, scrollView.get());
    moneylabel = UIInitLabel(kit::Rect(140, 50, 130, 30),
                             LabelLook{.font = kit::Font::systemFont(14), .textColor = kBorrowRed}, "",
                             scrollView.get());

    auto addBox = [&](const kit::Rect& frame, const std::string& title, int tag, const std::string& images) {
        auto box = kit::make<kit::CheckBox>(frame);
        box->init();
        box->tag = tag;
        box->setTitle(title);
        box->setUncheckedImage(images + "_unchecked");
        box->setCheckedImage(images + "_checked");
        box->delegate = std::weak_ptr<kit::CheckBoxDelegate>(self);
        // From here on a setChecked made by code reaches didSelectedCheckBox like a tap does.
        // Load, fill and clear depend on it to keep bType in step with the loan type boxes.
        box->reportsChangesFromCode = true;
        scrollView->addSubview(box);
        return box;
    };
    dayBox = addBox(kit::Rect(140, 85, 50, 30), "天", kDaysTag, "checkbox2");
    monthBox = addBox(kit::Rect(185, 85, 50, 30), "月", kMonthsTag, "checkbox2");
    // Days is the unit a new form starts with; the robot's unit comes with the load.
    dayBox->reportsChangesFromCode = false;
    // Checked without a report, because the report would run validityBoxChanged and end in
    // showValidity, which writes to validityCombo. That chooser is made further down and does not
    // exist yet.
    dayBox->setChecked(true);
    dayBox->reportsChangesFromCode = true;

    // The tag is how didChangeComboBoxValue tells the choosers apart, so each needs its own.
    auto addChooser = [&](const kit::Rect& frame, int tag, const std::vector<std::string>& rows) {
        auto chooser = kit::make<kit::ComboBox>(frame);
        chooser->tag = tag;
        chooser->setPlaceholder(kPrompt);
        chooser->setRows(rows);
        chooser->delegate = std::weak_ptr<kit::ComboBoxDelegate>(self);
        scrollView->addSubview(chooser);
        return chooser;
    };
    // Starts with the day rows because dayBox was checked above. showValidity swaps the rows when
    // the unit changes.
    validityCombo = addChooser(kit::Rect(140, 130, 75, 20), kValidityTag, selectArr[kDayRows]);

    bidAmount = addField(scrollView, kit::Rect(140, 160, 100, 25), self);
    const LabelLook unitLook{.font = kit::Font::systemFont(14)};
    const LabelLook dashLook{.font = kit::Font::systemFont(14), .alignment = kit::TextAlignment::Center};
    UIInitLabel(kit::Rect(245, 160, 20, 25), unitLook, "元", scrollView.get());

    minAmount = addField(scrollView, kit::Rect(120, 195, 75, 20), self);
    UIInitLabel(kit::Rect(195, 195, 25, 20), dashLook, "--", scrollView.get());
    maxAmount = addField(scrollView, kit::Rect(220, 195, 75, 20), self);

    rateStart = addField(scrollView, kit::Rect(105, 230, 45, 20), self);
    UIInitLabel(kit::Rect(150, 230, 15, 20), unitLook, "%", scrollView.get());
    UIInitLabel(kit::Rect(165, 230, 35, 20), dashLook, "---", scrollView.get());
    rateEnd = addField(scrollView, kit::Rect(200, 230, 45, 20), self);
    UIInitLabel(kit::Rect(245, 230, 15, 20), unitLook, "%", scrollView.get());

    // Both ends of the term share the same 13 rows, so one conversion from row to months serves
    // the two of them.
    minPeriod = addChooser(kit::Rect(100, 265, 75, 20), kMinPeriodTag, selectArr[kTermRows]);
    maxPeriod = addChooser(kit::Rect(215, 265, 75, 20), kMaxPeriodTag, selectArr[kTermRows]);
    // The levels come from the server, so loaded sets the rows of these two again once it has read
    // them.
    minCredit = addChooser(kit::Rect(100, 300, 75, 20), kMinCreditTag, creditRating);
    maxCredit = addChooser(kit::Rect(215, 300, 75, 20), kMaxCreditTag, creditRating);

    remandAmount = addField(scrollView, kit::Rect(140, 335, 100, 25), self);

    // The three boxes stand for the loan type codes "1", "2" and "3", in this order.
    // didSelectedCheckBox and setViewValue both hold that mapping and have to agree.
    ordinaryBox = addBox(kit::Rect(110, 370, 100, 25), "普通借款", kOrdinaryTag, "checkbox3");
    creditBox = addBox(kit::Rect(110, 395, 100, 25), "信用借款", kCreditTag, "checkbox3");
    netValueBox = addBox(kit::Rect(110, 420, 100, 25), "净值借款", kNetValueTag, "checkbox3");

    // The two buttons show what they were left showing, until the load says.
    startBtn =
        UIInitButton(kit::Rect(20, 470, 120, 30), ButtonLook{.background = kBorrowRed, .cornerRadius = 3},
                     flags.robotOff ? kStartTitle : kStopTitle);
    startBtn->titleLabel()->setFont(arialBold(15));
    startBtn->addTarget(self, &TenderRobotViewController::startBtnClick, kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(startBtn);

    keyBtn =
        UIInitButton(kit::Rect(170, 470, 120, 30), ButtonLook{.background = kBorrowGreen, .cornerRadius = 4},
                     flags.formEmpty ? kFillTitle : kClearTitle);
    keyBtn->addTarget(self, &TenderRobotViewController::keyBtnClick, kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(keyBtn);

    // The view may not be in a window yet. The lists then get frames relative to the scroll view's
    // parent, and viewDidAppear places them again.
    placeLists();
}

void TenderRobotViewController::initNavigationBar() {
    setTitle("投标机器人");
    // This runs more than once in the life of the screen; the check keeps the first back item
    // instead of making another.
    if (!navigationItem()->leftBarButtonItem()) {
        auto back =
            kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
        back->tintColor = kit::Color::whiteColor();
        back->setTargetAction(sharedAs<TenderRobotViewController>(), &TenderRobotViewController::backClick);
        navigationItem()->setLeftBarButtonItem(back);
    }
    // The container is this screen's own: its bar keeps the look.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

// placeLists and clearForm both walk this list, so a chooser added to the page has to be added
// here to get its list placed and its text cleared. The entries are set by initView.
std::vector<std::shared_ptr<kit::ComboBox>> TenderRobotViewController::choosers() const {
    return {validityCombo, minPeriod, maxPeriod, minCredit, maxCredit};
}

// clearForm empties what is listed here; a field left out would keep its text after a clear.
std::vector<std::shared_ptr<kit::TextField>> TenderRobotViewController::fields() const {
    return {bidAmount, minAmount, maxAmount, rateStart, rateEnd, remandAmount};
}

// The lists lie over the whole window, so each follows its chooser as the
// page scrolls: right under it, as wide as it.
void TenderRobotViewController::placeLists() {
    if (!scrollView) return;
    // The offset is subtracted by hand because the frame is converted from the scroll view's
    // parent, not from the scrolled content. With the page scrolled by 100, the chooser at y 265
    // gets its list at 165 + kListOffset.
    const double offset = scrollView->contentOffset().y;
    auto* window = view()->window();
    for (const auto& chooser : choosers()) {
        const kit::Rect box = chooser->frame();
        kit::Rect list(box.x(), box.y() + kListOffset - offset, box.width(), kListHeight);
        if (window != nullptr) list = scrollView->superview()->convertRect(list, window);
        chooser->setListFrame(list);
    }
}

void TenderRobotViewController::scrollViewDidScroll(kit::ScrollView&) {
    placeLists();
}

// ---- Requests

std::shared_ptr<NetWorkClient> TenderRobotViewController::client() {
    // One client serves the load, start and stop, so the cancel in viewWillDisappear goes to the
    // client that sent them. Its delegate is weak, as the screen holds the client and a strong one
    // would keep both alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<TenderRobotViewController>());
    }
    return requestClient;
}

// Also run by httpResponseFailure to read the robot again. Without a user nothing is sent and the
// form stays as it is.
void TenderRobotViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<TenderRobotViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", "63"}, {"body", ""}, {"id", user->userId.value_or("")}},
                         kRequestLoad);
}

void TenderRobotViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    isTwoClick = true;
    if (!task) return;
    if (!isSuccess(reply)) {
        // A refused start or stop leaves the robot as it was, and says so.
        showErrorBanner(replyMessage(reply));
        return;
    }
    // The tag given with the request tells which one is answered, as all replies arrive here.
    if (task->hasTag(kRequestLoad)) {
        loaded(kit::Value(reply));
        // The gate hears of the load after loaded has set the flags, since startBtnClick chooses
        // between start and stop by them.
        switchGate_.readBack(task);
    } else if (task->hasTag(kRequestStart) || task->hasTag(kRequestStop)) {
        // An accepted stop passes true, so the button offers a start again; an accepted start
        // passes false.
        showSwitched(task->hasTag(kRequestStop));
        showSuccessBanner(replyMessage(reply));
    }
}

void TenderRobotViewController::httpResponseFailure(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Error&) {
    isTwoClick = true;
    // Nothing shown. A start or stop whose answer never came may have been
    // taken: none goes before the robot has been read again.
    if (switchGate_.lost(task)) requestData();
}

void TenderRobotViewController::networkError() {
    isTwoClick = true;
    showErrorBanner("无可用网络");
}

// Status 2 means there is no robot, 0 a stopped one and 1 a running one. The balance and the level
// lists are taken whatever the status; any other status leaves the flags and the form untouched.
// The levels have to be read before setViewValue, which looks the robot's level numbers up in
// them.
void TenderRobotViewController::loaded(const kit::Value& reply) {
    // Two decimals are shown whatever the server sends: 1234.5 becomes "1234.50元".
    moneylabel->setText(kit::format("%.2f元", replyDouble(reply["balance"])));
    robotStatus = replyInt(reply["robotStatus"]);
    borrowtype.clear();
    for (const auto& type : reply["loanType"].items()) borrowtype.push_back(displayText(type));
    // A robot read again lists its levels once.
    creditRating.clear();
    // The two lists go together: the same index is one level, with its text to show in one and its
    // number to send in the other. Clear and fill them as a pair.
    creditRatingValue.clear();
    for (const auto& level : reply["creditLevelList"].items()) {
        creditRating.push_back(displayText(level["optionText"]));
        creditRatingValue.push_back(displayText(level["optionValue"]));
    }
    minCredit->setRows(creditRating);
    maxCredit->setRows(creditRating);

    auto& flags = TenderRobotFlags::shared();
    if (robotStatus == 2) {
        // No robot: the flags may still tell of another user's robot.
        keyBtn->setTitle(kFillTitle, kit::ControlState::Normal);
        // The next tap on the fill button fills the form, as its title now says.
        flags.formEmpty = true;
        showSwitched(true);
        return;
    }
    if (robotStatus != 0 && robotStatus != 1) return;
    showSwitched(robotStatus == 0);
    keyBtn->setTitle(kClearTitle, kit::ControlState::Normal);
    flags.formEmpty = false;

    const kit::Value robot = reply["robot"];
    // Kept for the stop request, which names the robot by this id.
    robotId = replyInteger(robot["id"]);
    // Unit 0 is days and 1 is months, and the length that follows counts in that unit. A start
    // sends these members, not the texts of the choosers.
    validType = replyInt(robot["valid_type"]);
    validDate = replyInt(robot["valid_date"]);
    deadlineStart = replyInt(robot["min_period"]);
    deadlineEnd = replyInt(robot["max_period"]);
    creditStart = replyInt(robot["min_credit_level_id"]);
    creditEnd = replyInt(robot["max_credit_level_id"]);
    // The amounts and rates have no member of their own: the text fields hold them, and
    // startBtnClick reads them back from there.
    bidAmount->setText(displayText(robot["amount"]));
    rateStart->setText(displayText(robot["min_interest_rate"]));
    rateEnd->setText(displayText(robot["max_interest_rate"]));
    remandAmount->setText(displayText(robot["retention_amout"]));
    minAmount->setText(displayText(robot["min_amount"]));
    maxAmount->setText(displayText(robot["max_amount"]));
    // Comes last because it shows the members read just above.
    setViewValue();
}

// Flag, button and state label change together here, so that they agree. The flag also sets the
// button's title when the screen is next opened.
void TenderRobotViewController::showSwitched(bool robotOff) {
    TenderRobotFlags::shared().robotOff = robotOff;
    startBtn->setTitle(robotOff ? kStartTitle : kStopTitle, kit::ControlState::Normal);
    statelabel->setText(robotOff ? kOffState : kOnState);
}

// ---- The form

std::string TenderRobotViewController::entry(const std::vector<std::string>& rows, int number) {
    // Numbers count from 1: with the day rows, 2 gives "2天". A number of 0 or one past the last
    // row gives an empty text.
    if (number < 1 || static_cast<std::size_t>(number) > rows.size()) return "";
    return rows[static_cast<std::size_t>(number - 1)];
}

std::string TenderRobotViewController::creditText(int value) const {
    // Goes from a level's number to its text, the reverse of what didChangeComboBoxValue does with
    // a picked row. If two levels had the same number, the first would be shown; an unknown number
    // gives an empty text.
    for (std::size_t i = 0; i < creditRatingValue.size() && i < creditRating.size(); ++i) {
        if (kit::intValue(creditRatingValue[i]) == value) return creditRating[i];
    }
    return "";
}

std::string TenderRobotViewController::termText(int months) {
    // Accepts just what the term chooser offers: 6 gives "6月" and 24 gives "24月", while 0 and 13
    // give an empty text.
    if (months == kTwoYears || (months >= 1 && months <= 12)) return std::to_string(months) + "月";
    return "";
}

void TenderRobotViewController::showValidity(bool months, const std::string& text) {
    // Rows and text change together, so the chooser never shows a unit its rows lack. validDate is
    // left to the callers.
    validityCombo->setRows(selectArr[months ? kMonthRows : kDayRows]);
    validityCombo->setText(text);
}

void TenderRobotViewController::setViewValue() {
    // While this is set, validityBoxChanged does not reset validDate to 1. The earlier value is
    // put back at the end, so a call made from within another filling does not end that one.
    const bool filling = fillingForm_;
    fillingForm_ = true;
    // What has no row of its chooser leaves the chooser as it is.
    auto show = [](const std::shared_ptr<kit::ComboBox>& chooser, const std::string& text) {
        if (!text.empty()) chooser->setText(text);
    };
    show(minCredit, creditText(creditStart));
    show(maxCredit, creditText(creditEnd));
    show(minPeriod, termText(deadlineStart));
    show(maxPeriod, termText(deadlineEnd));
    // Any other unit leaves the boxes and the validity chooser as they were.
    if (validType == 0 || validType == 1) {
        const bool months = validType == 1;
        (months ? monthBox : dayBox)->setChecked(true);
        (months ? dayBox : monthBox)->setChecked(false);
        // Has to follow the boxes, because their callback can write "1天" or "1月" into the chooser.
        // With unit 1 and length 3 this line puts "3月" there.
        showValidity(months, entry(selectArr[months ? kMonthRows : kDayRows], validDate));
    }
    // Checking a box reaches loanTypeChanged, so the loaded types also enter bType, from which a
    // start builds "borrowWay".
    for (const auto& type : borrowtype) {
        if (type == "1") ordinaryBox->setChecked(true);
        if (type == "2") creditBox->setChecked(true);
        if (type == "3") netValueBox->setChecked(true);
    }
    fillingForm_ = filling;
}

void TenderRobotViewController::keyBtnClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<TenderRobotViewController>());
        return;
    }
    // Both branches set boxes from code, and the lengths they assign must survive the callbacks.
    const bool filling = fillingForm_;
    fillingForm_ = true;
    // Each branch turns the flag over, so taps alternate between filling and clearing.
    if (TenderRobotFlags::shared().formEmpty) {
        fillForm();
    } else {
        clearForm();
    }
    fillingForm_ = filling;
}

void TenderRobotViewController::fillForm() {
    keyBtn->setTitle(kClearTitle, kit::ControlState::Normal);
    TenderRobotFlags::shared().formEmpty = false;
    // The preset is two days of validity and terms from 2 to 6 months. The members are set by hand
    // because setting a chooser's text is not counted on to update them.
    validType = 0;
    validDate = 2;
    deadlineStart = 2;
    deadlineEnd = 6;
    creditStart = 1;
    creditEnd = 7;
    bidAmount->setText("200");
    rateStart->setText("2");
    rateEnd->setText("8");
    remandAmount->setText("1000");
    minAmount->setText("200");
    maxAmount->setText("1000");
    ordinaryBox->setChecked(true);
    dayBox->setChecked(true);
    // Comes after dayBox, whose callback can put "1天" in the chooser; this makes it "2天".
    showValidity(false, entry(selectArr[kDayRows], validDate));
    minPeriod->setText(termText(deadlineStart));
    maxPeriod->setText(termText(deadlineEnd));
    // The first and the seventh level; the last when fewer are offered.
    minCredit->setText(entry(creditRating, 1));
    // Index 6 is the seventh level. With five levels entry returns the fifth, and with none an
    // empty text.
    maxCredit->setText(creditRating.size() >= 7 ? creditRating[6]
                                                : entry(creditRating, static_cast<int>(creditRating.size())));
}

void TenderRobotViewController::clearForm() {
    keyBtn->setTitle(kFillTitle, kit::ControlState::Normal);
    TenderRobotFlags::shared().formEmpty = true;
    validType = 0;
    validDate = 0;
    deadlineStart = 0;
    deadlineEnd = 0;
    creditStart = 0;
    creditEnd = 0;
    for (const auto& field : fields()) field->setText("");
    ordinaryBox->setChecked(false);
    creditBox->setChecked(false);
    netValueBox->setChecked(false);
    dayBox->setChecked(false);
    // Comes after the boxes: unchecking dayBox checks monthBox, and that callback writes "1月" into
    // the validity chooser.
    for (const auto& chooser : choosers()) chooser->setText("");
}

void TenderRobotViewController::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    switch (comboBox.tag) {
        case kValidityTag:
            // Rows count from 0, so the fifth row, index 4, is a length of 5. Whether that is days
            // or months is held in validType.
            validDate = selectedIndex + 1;
            break;
        case kMinPeriodTag:
        case kMaxPeriodTag: {
            // Row 5 gives 6 months, row 12 gives 24.
            const int months = selectedIndex == kTwoYearsRow ? kTwoYears : selectedIndex + 1;
            (comboBox.tag == kMinPeriodTag ? deadlineStart : deadlineEnd) = months;
            break;
        }
        case kMinCreditTag:
        case kMaxCreditTag: {
            // An index without a level behind it, as when the list is still empty, keeps the level
            // chosen before.
            if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= creditRatingValue.size())
                break;
            // The level's own number is stored, not its row, as the server may number its levels
            // differently from their order.
            const int value = kit::intValue(creditRatingValue[static_cast<std::size_t>(selectedIndex)]);
            (comboBox.tag == kMinCreditTag ? creditStart : creditEnd) = value;
            break;
        }
        default:
            break;
    }
}

// Runs for taps and, through reportsChangesFromCode, for changes made by load, fill and clear.
void TenderRobotViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    switch (checkBox.tag) {
        case kDaysTag:
            validityBoxChanged(true, checked);
            break;
        case kMonthsTag:
            validityBoxChanged(false, checked);
            break;
        case kOrdinaryTag:
            loanTypeChanged("1", checked);
            break;
        case kCreditTag:
            loanTypeChanged("2", checked);
            break;
        case kNetValueTag:
            loanTypeChanged("3", checked);
            break;
        default:
            break;
    }
}

// "天" and "月" act as a pair: one of them is always the unit.
void TenderRobotViewController::validityBoxChanged(bool days, bool checked) {
    const auto& other = days ? monthBox : dayBox;
    if (!checked) {
        // The other box's own report then brings its rows and unit, so nothing more is done for
        // the one unchecked.
        other->setChecked(true);
        return;
    }
    // Unchecking the other box reports back and asks for this one to be checked, which it already
    // is. The pair comes to rest only as long as setChecked reports nothing when the state stays
    // the same.
    other->setChecked(false);
    showValidity(!days, days ? "1天" : "1月");
    validType = days ? 0 : 1;
    // A user's choice of unit means the "1" the chooser now shows; the
    // screen's own setting brings its length with it.
    if (!fillingForm_) validDate = 1;
}

void TenderRobotViewController::loanTypeChanged(const std::string& code, bool checked) {
    if (checked) {
        // Codes stand in the order the boxes were checked: credit first and ordinary second makes
        // "2,1" in the request.
        bType.push_back(code);
    } else {
        std::erase(bType, code);
    }
}

// ---- Start and stop

void TenderRobotViewController::startBtnClick() {
    // Comes first, so that a tap made while an earlier start or stop is unsettled has no effect at
    // all.
    if (!switchGate_.isOpen()) return;
    std::string joined;
    for (const auto& type : bType) {
        if (!joined.empty()) joined += ',';
        joined += type;
    }
    // With no loan type checked, "0" is sent instead of an empty list.
    typeStr = joined.empty() ? std::string("0") : joined;

    const auto& flags = TenderRobotFlags::shared();
    // Asked before the user is looked up, so an empty form gets its message without a re-login
    // prompt.
    if (flags.formEmpty) {
        showErrorBanner(kEmptyFormMessage);
        return;
    }
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<TenderRobotViewController>());
        return;
    }
    isTwoClick = false;

    const std::string userId = user->userId.value_or("");
    // The button and the state follow the server's answer, not the tap.
    if (flags.robotOff) {
        // The gate is handed the task just sent; httpResponseFailure later asks it whether the
        // task that failed was this one. The term ends go as months and the credit ends as level
        // numbers.
        switchGate_.hold(client()->requestGet(kServicePath,
                                              {{"OPT", "62"},
                                               {"body", ""},
                                               {"id", userId},
                                               {"bidAmount", bidAmount->text()},
                                               {"rateStart", rateStart->text()},
                                               {"rateEnd", rateEnd->text()},
                                               {"deadlineStart", std::to_string(deadlineStart)},
                                               {"deadlineEnd", std::to_string(deadlineEnd)},
                                               {"creditStart", std::to_string(creditStart)},
                                               {"creditEnd", std::to_string(creditEnd)},
                                               {"remandAmount", remandAmount->text()},
                                               {"borrowWay", typeStr},
                                               {"validType", std::to_string(validType)},
                                               {"validDate", std::to_string(validDate)},
                                               {"minAmount", minAmount->text()},
                                               {"maxAmount", maxAmount->text()}},
                                              kRequestStart));
    } else {
        // The user goes as "user_id" here, where the load and the start use "id". The robot's id
        // is the one read by loaded, so a stop depends on a load having found a robot.
        switchGate_.hold(client()->requestGet(
            kServicePath,
            {{"OPT", "64"}, {"body", ""}, {"user_id", userId}, {"robotId", std::to_string(robotId)}},
            kRequestStop));
    }
}

// ---- Keyboard and leaving

void TenderRobotViewController::ControlAction() {
    // Sent to the scroll view, which holds all the fields, so it does not matter which one is
    // being typed in.
    scrollView->endEditing(true);
}

bool TenderRobotViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void TenderRobotViewController::backClick() {
    // The screen has a navigation container of its own, so it is dismissed, not popped.
    dismissViewController(true);
}

}  // namespace mw

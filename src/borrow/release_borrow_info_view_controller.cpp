/*
 * Builds the loan publishing form, fills its choices from the options reply and sends the finished
 * entries as one request. initData asks for the options, initView lays out the controls, and
 * optionsArrived then fills the lists. Choices, ticks and typing come back through delegate calls
 * told apart by the control's tag, and are kept in members that feed the interest estimate and the
 * submission. SubmitBtnClick checks the form, needs a signed-in user and holds a gate;
 * submitAnswered then leads to the success page, the recharge page or an error banner.
 */
#include "borrow/release_borrow_info_view_controller.h"

#include <cmath>
#include <utility>

#include "borrow/interest_estimate.h"
#include "borrow/release_success_view_controller.h"
#include "funds/recharge_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {
const kit::Color kInfoHintGrey = kit::Color::lightGrayColor();
// The line break is in the set so that the Return key passes the filter; a minus sign is not, so
// it cannot be typed.
constexpr const char* kNumberCharacters = "0123456789.\n";
// The submit button ends at 1060, which leaves 20 free below it. A block added to the form has to
// raise this value, or the button can no longer be scrolled into view.
constexpr double kFormContentHeight = 1080;

// A line of white bold text on green.
void addSectionBar(const std::shared_ptr<kit::View>& parent, double y, double width,
                   const std::string& text) {
    // A bar is 30 high and its block starts right below, as with the bar at 680 and the block at
    // 710.
    auto bar = UIInitView(parent, kBorrowGreen, kit::Rect(0, y, width, 30));
    UIInitLabel(kit::Rect(10, 0, width - 20, 30),
                LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::whiteColor()}, text,
                bar.get());
}

bool onlyNumberCharacters(const std::string& text) {
    // This looks at the inserted characters, not at the number that results. A deletion inserts
    // nothing, so the search finds no foreign character and the change is allowed.
    return text.find_first_not_of(kNumberCharacters) == std::string::npos;
}

// Gives a pointer into the list, or null for an index outside it, such as -1. The pointer is good
// until the list changes, so callers copy the text at once.
const std::string* at(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
}  // namespace

ReleaseBorrowInfoViewController::~ReleaseBorrowInfoViewController() = default;

// ---- Lifecycle

void ReleaseBorrowInfoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // initData comes first because it fills unitsArr, which initView puts into the unit box. The
    // options reply in turn needs the finished controls, so both calls belong in the same pass.
    initData();
    initView();
}

void ReleaseBorrowInfoViewController::viewDidAppear(bool animated) {
    PlainViewController::viewDidAppear(animated);
    // The page has its window by now, so the lists can be given places in window coordinates; an
    // earlier call without a window leaves them alone.
    placeLists();
}

void ReleaseBorrowInfoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Stops what is still out, but keeps the client, so client() hands out the same one when the
    // page comes back.
    if (requestClient) requestClient->cancel();
}

void ReleaseBorrowInfoViewController::initData() {
    // The order counts: the selected index picks the matching period list and, less 1, becomes the
    // unit number, so "年" is -1, "月" 0 and "日" 1.
    unitsArr = {"年", "月", "日"};
    photoUpload = kit::make<MaterialPhotoUpload>(kJpegQuality);
    // The page owns the uploader, and the uploader points back weakly, so neither keeps the other
    // alive.
    photoUpload->delegate = weakAs<ReleaseBorrowInfoViewController>();
    // The tag is how httpResponseSuccess tells this reply from that of the submission, as both
    // come through the same client.
    client()->requestGet(kServicePath, {{"OPT", "20"}, {"body", ""}, {"productId", productID}},
                         kRequestOptions);
}

void ReleaseBorrowInfoViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<ReleaseBorrowInfoViewController>();
    const kit::Size screen = mainScreenSize();
    const double width = screen.width;
    view()->backgroundColor = kPageBackground;

    // The form fills what the bars leave of the page, so that scrolling to the
    // end of its content shows "提交发布" with the keyboard down too.
    scrollView = kit::make<kit::KeyboardAvoidingScrollView>(view()->bounds());
    scrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    scrollView->backgroundColor = kPageBackground;
    scrollView->scrollEnabled = true;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setContentSize(kit::Size{width, kFormContentHeight});
    scrollView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(scrollView);

    // Behind the controls: a touch on the free space ends the typing.
    auto addBackground = [&](const std::shared_ptr<kit::View>& parent, const kit::Rect& frame) {
        auto background = kit::make<kit::Control>(frame);
        background->backgroundColor = kit::Color::clear();
        background->addTarget(self, &ReleaseBorrowInfoViewController::controlAction,
                              kit::ControlEvent::TouchUpInside);
        parent->addSubview(background);
    };
    addBackground(scrollView, kit::Rect(0, 0, width, kFormContentHeight));
    auto addBlock = [&](double y, double height) {
        auto block = UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, y, width, height));
        // The block covers the form's own background control, so it needs one of its own; it goes
        // in before the fields, which therefore lie above it and get their touches first.
        addBackground(block, kit::Rect(0, 0, width, height));
        return block;
    };
    auto addField = [&](const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int tag,
                        const std::string& placeholder, bool decimal) {
        auto field = kit::make<kit::TextField>(frame);
        // The tag ties the field to its rules: shouldChangeCharactersInRange and valueChange know
        // the field by it. The decimal flag picks just the keyboard; the filter on characters goes
        // by the tag.
        field->tag = tag;
        field->placeholder = placeholder;
        field->font = kit::Font::systemFont(14);
        field->borderStyle = kit::TextBorderStyle::None;
        field->layer.borderWidth = 0.5;
        field->layer.borderColor = kit::Color::lightGrayColor();
        field->layer.cornerRadius = 2;
        if (decimal) field->keyboardType = kit::KeyboardType::DecimalPad;
        field->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
        parent->addSubview(field);
        return field;
    };
    auto addCombo = [&](const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int tag,
                        const std::string& placeholder) {
        auto box = kit::make<kit::ComboBox>(frame);
        // didChangeComboBoxValue finds out by this tag which choice was made, so every box needs
        // its own.
        box->tag = tag;
        box->setPlaceholder(placeholder);
        box->delegate = std::weak_ptr<kit::ComboBoxDelegate>(self);
        parent->addSubview(box);
        return box;
    };
    auto addCheck = [&](const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int tag,
                        const std::string& title, bool ticked) {
        auto box = kit::make<kit::CheckBox>(frame);
        box->tag = tag;
        box->setTitle(title);
        box->titleLabel()->setFont(kit::Font::systemFont(13));
        box->titleLabel()->textColor = kit::Color::darkGrayColor();
        box->setUncheckedImage("checkbox2_unchecked");
        box->setCheckedImage("checkbox2_checked");
        // The starting tick is set before the delegate, because a report at this point would reach
        // didSelectedCheckBox while the fields it changes are not built yet.
        box->setChecked(ticked);
        box->delegate = std::weak_ptr<kit::CheckBoxDelegate>(self);
        // Ticks set by code are reported as well, so when didSelectedCheckBox changes a partner
        // box it is entered again for that box.
        box->reportsChangesFromCode = true;
        parent->addSubview(box);
        return box;
    };

    const LabelLook captionLook{.font = kit::Font::systemFont(14)};
    const LabelLook hintLook{.font = kit::Font::systemFont(11), .textColor = kInfoHintGrey};
    const LabelLook noteLook{.font = kit::Font::systemFont(12)};

    // Basic information.
    addSectionBar(scrollView, 0, width, "借款标基本信息");
    auto basic = addBlock(30, 520);
    UIInitLabel(kit::Rect(10, 10, 80, 30), captionLook, "借款用途:", basic.get());
    // The box is empty until optionsArrived sets its rows, so no purpose can be chosen before the
    // options are there.
    ComboBox = addCombo(basic, kit::Rect(90, 12, 150, 26), kPurposeTag, "选择借款用途");
    UIInitLabel(kit::Rect(10, 50, 80, 30), captionLook, "借款标题:", basic.get());
    titleField = addField(basic, kit::Rect(90, 52, width - 100, 26), kTitleTag, "请输入标题", false);
    UIInitLabel(kit::Rect(10, 80, width - 20, 20), hintLook, "不超过24个汉字,重视标题描述,能加快借款标满标。",
                basic.get());
    UIInitLabel(kit::Rect(10, 105, 80, 30), captionLook, "借款金额:", basic.get());
    moneyField = addField(basic, kit::Rect(90, 107, 150, 26), kAmountTag, "请输入金额", true);
    UIInitLabel(kit::Rect(245, 105, 20, 30), captionLook, "元", basic.get());
    UIInitLabel(kit::Rect(10, 135, width - 20, 20), hintLook, "100~100000(请输入正整数)", basic.get());
    UIInitLabel(kit::Rect(10, 160, 80, 30), captionLook, "借款期限:", basic.get());
    unitsComboBox = addCombo(basic, kit::Rect(90, 162, 70, 26), kUnitTag, kChoose);
    unitsComboBox->setRows(unitsArr);
    deadlineComboBox = addCombo(basic, kit::Rect(170, 162, 70, 26), kPeriodTag, kChoose);
    UIInitLabel(kit::Rect(10, 200, 80, 30), captionLook, "还款方式:", basic.get());
    wayComboBox = addCombo(basic, kit::Rect(90, 202, 150, 26), kWayTag, kChooseWay);
    // The way of repayment stays closed until a period is chosen; the period case of
    // didChangeComboBoxValue opens it.
    wayComboBox->userInteractionEnabled = false;
    // For an instant-repayment loan the unit is fixed to days. This sets the visible texts; the
    // matching unit number, unit text and repayment type follow in optionsArrived.
    if (isRepayment == 1) {
        unitsComboBox->setText("日");
        unitsComboBox->userInteractionEnabled = false;
        wayComboBox->setText(kOneOffWay);
    }

    // The form starts in the state that ticking this box would produce: the minimum amount field
    // open, and the average field empty and closed.
    check1 = addCheck(basic, kit::Rect(10, 240, 140, 26), kMinAmountBoxTag, "按最低金额招标", true);
    UIInitLabel(kit::Rect(30, 270, 90, 30), captionLook, "最低投标金额", basic.get());
    MinmoneyField = addField(basic, kit::Rect(120, 272, 100, 26), kMinAmountTag, "请输入金额", true);
    UIInitLabel(kit::Rect(225, 270, 20, 30), captionLook, "元", basic.get());
    // Starts empty because the limit in this hint comes with the options reply, as do those for
    // the number of shares and for the rate.
    MintextView = UIInitLabel(kit::Rect(30, 300, width - 40, 20), hintLook, "", basic.get());
    check2 = addCheck(basic, kit::Rect(10, 325, 140, 26), kAverageBoxTag, "按平均金额招标", false);
    UIInitLabel(kit::Rect(30, 355, 70, 30), captionLook, "平均每份", basic.get());
    averageField = addField(basic, kit::Rect(100, 357, 100, 26), kAverageTag, "平均份额", true);
    setEditable(*averageField, false);
    UIInitLabel(kit::Rect(205, 355, 20, 30), captionLook, "元", basic.get());
    portionLabel =
        UIInitLabel(kit::Rect(225, 355, width - 230, 30),
                    LabelLook{.font = kit::Font::systemFont(12), .textColor = kBorrowRed}, "", basic.get());
    averagetextView = UIInitLabel(kit::Rect(30, 385, width - 40, 20), hintLook, "", basic.get());

    UIInitLabel(kit::Rect(10, 410, 80, 30), captionLook, "满标期限", basic.get());
    fullScaleComboBox = addCombo(basic, kit::Rect(90, 412, 100, 26), kFullScaleTag, kChoose);
    UIInitLabel(kit::Rect(195, 410, 20, 30), captionLook, "日", basic.get());
    UIInitLabel(kit::Rect(10, 445, 80, 30), captionLook, "年利率", basic.get());
    rateField = addField(basic, kit::Rect(90, 447, 100, 26), kRateTag, "请输入年利率", true);
    UIInitLabel(kit::Rect(195, 445, 20, 30), captionLook, "%", basic.get());
    ratetextView = UIInitLabel(kit::Rect(10, 475, width - 20, 20), hintLook, "", basic.get());
    UIInitLabel(kit::Rect(10, 495, 100, 25), captionLook, "实际支付利息:", basic.get());
    interestLabel = UIInitLabel(kit::Rect(110, 495, 150, 25),
                                LabelLook{.font = kit::Font::systemFont(13), .textColor = kBorrowRed}, "0元",
                                basic.get());

    // The picture.
    auto picture = addBlock(555, 120);
    UIInitLabel(kit::Rect(10, 10, 80, 30), captionLook, "借款图片:", picture.get());
    imgView = kit::make<kit::ImageView>(kit::Rect(90, 10, 80, 80));
    imgView->image = kit::Image::named("logo");
    picture->addSubview(imgView);
    postBtnBtn = kit::Button::withType(kit::ButtonType::Custom);
    postBtnBtn->setFrame(kit::Rect(185, 35, 80, 30));
    postBtnBtn->setTitle("上传图片", kit::ControlState::Normal);
    postBtnBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    postBtnBtn->titleLabel()->setFont(arialBold(12));
    postBtnBtn->backgroundColor = kBorrowGreen;
    postBtnBtn->layer.cornerRadius = 3;
    postBtnBtn->addTarget(self, &ReleaseBorrowInfoViewController::PostBtnClick,
                          kit::ControlEvent::TouchUpInside);
    picture->addSubview(postBtnBtn);
    UIInitLabel(kit::Rect(10, 95, width - 20, 20), hintLook, "友情提示:图片大小为110*110px", picture.get());

    // The description.
    addSectionBar(scrollView, 680, width, "借款详情");
    auto details = addBlock(710, 130);
    detailstextView = kit::make<kit::TextView>(kit::Rect(10, 10, width - 20, 110));
    detailstextView->tag = kDescriptionTag;
    detailstextView->font = kit::Font::systemFont(14);
    detailstextView->layer.borderWidth = 1;
    detailstextView->layer.borderColor = kit::Color::darkGrayColor();
    detailstextView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    details->addSubview(detailstextView);
    // The placeholder is a label inside the text view, not text of its own, so the description
    // still counts as empty in failedCheck while it shows.
    uiLabel = UIInitLabel(kit::Rect(5, 5, width - 30, 20),
                          LabelLook{.font = kit::Font::systemFont(14), .textColor = kInfoHintGrey},
                          kDescriptionPlaceholder, detailstextView.get());

    // The reward.
    addSectionBar(scrollView, 845, width, "投标奖励");
    auto reward = addBlock(875, 130);
    // No reward box is ticked at the start and both reward fields are closed, so the borrower has
    // to touch one of the boxes before an amount can be typed.
    check3 = addCheck(reward, kit::Rect(10, 10, 120, 26), kNoRewardBoxTag, "不设置奖励", false);
    check4 = addCheck(reward, kit::Rect(10, 50, 120, 26), kFixedRewardBoxTag, "设置固定奖金", false);
    fixedField = addField(reward, kit::Rect(130, 50, 60, 26), kFixedRewardTag, "", true);
    setEditable(*fixedField, false);
    UIInitLabel(kit::Rect(195, 50, width - 200, 26), noteLook, "元，按投标比例分配。", reward.get());
    check5 = addCheck(reward, kit::Rect(10, 90, 120, 26), kShareRewardBoxTag, "按借款总额的", false);
    totalField = addField(reward, kit::Rect(130, 90, 60, 26), kShareRewardTag, "", true);
    setEditable(*totalField, false);
    UIInitLabel(kit::Rect(195, 90, width - 200, 26), noteLook, "%设置奖金,按投标比例分配。", reward.get());

    SubmitBtn = kit::Button::withType(kit::ButtonType::Custom);
    SubmitBtn->setFrame(kit::Rect((width - 200) / 2, 1025, 200, 35));
    SubmitBtn->setTitle("提交发布", kit::ControlState::Normal);
    SubmitBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    SubmitBtn->titleLabel()->setFont(arialBold(13));
    SubmitBtn->backgroundColor = kBorrowGreen;
    SubmitBtn->layer.cornerRadius = 3;
    SubmitBtn->addTarget(self, &ReleaseBorrowInfoViewController::SubmitBtnClick,
                         kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(SubmitBtn);

    // These three fields need a reaction while typing: amount and rate feed the interest, and the
    // average feeds the share count. The others are simply read when the form is submitted.
    for (const auto& field : {moneyField, averageField, rateField}) {
        field->addTarget(self, &ReleaseBorrowInfoViewController::valueChange,
                         kit::ControlEvent::EditingChanged);
    }
    // Comes last because placeLists goes through all five boxes and uses them unchecked.
    placeLists();
}

void ReleaseBorrowInfoViewController::initNavigationBar() {
    setTitle("发布借款");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    // The target is the page itself as a shared pointer, so this cannot run from a constructor,
    // before the page has an owner.
    back->setTargetAction(sharedAs<ReleaseBorrowInfoViewController>(),
                          &ReleaseBorrowInfoViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

void ReleaseBorrowInfoViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::vector<std::shared_ptr<kit::ComboBox>> ReleaseBorrowInfoViewController::comboBoxes() const {
    // The entries are null until initView has made the boxes; placeLists checks scrollView before
    // it uses them.
    return {wayComboBox, ComboBox, unitsComboBox, deadlineComboBox, fullScaleComboBox};
}

std::vector<std::shared_ptr<kit::TextField>> ReleaseBorrowInfoViewController::fields() const {
    return {titleField, moneyField, MinmoneyField, averageField, rateField, fixedField, totalField};
}

void ReleaseBorrowInfoViewController::placeLists() {
    // Until the form shows in a window the boxes' own default is the same place.
    const kit::View* window = view()->window();
    // Without a window there is nothing to convert to, and without the scroll view the form is not
    // built yet; in both cases a later call does the work.
    if (!scrollView || window == nullptr) return;
    for (const auto& box : comboBoxes()) {
        // The height follows the number of rows up to the box's limit: three rows give three row
        // heights, an empty list gives 0, and a longer list stops at kMaxListRows.
        const auto rows =
            static_cast<double>(std::min<std::size_t>(box->rows().size(), kit::ComboBox::kMaxListRows));
        // The list opens right under its box and is as wide. This frame is in the coordinates of
        // the block that holds the box.
        kit::Rect list(box->frame().x(), box->frame().maxY(), box->frame().width(),
                       rows * kit::ComboBox::kRowHeight);
        // The list is placed in window coordinates, so the frame is converted from the box's
        // parent, not from the box itself, whose frame is already relative to that parent.
        box->setListFrame(box->superview()->convertRect(list, window));
    }
}

void ReleaseBorrowInfoViewController::scrollViewDidScroll(kit::ScrollView&) {
    // List frames are fixed to the window and do not move with the form, so each scroll step has
    // to place them again under their boxes.
    placeLists();
}

void ReleaseBorrowInfoViewController::controlAction() {
    // It isn't tracked which field has the keyboard, so all of them are asked to give it up.
    for (const auto& field : fields()) field->resignFirstResponder();
    detailstextView->resignFirstResponder();
}

// ---- Requests

std::shared_ptr<NetWorkClient> ReleaseBorrowInfoViewController::client() {
    // Made on first use and then shared, so the options request and the submission go through one
    // client and one cancel call reaches both.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ReleaseBorrowInfoViewController>());
    }
    return requestClient;
}

void ReleaseBorrowInfoViewController::setSubmitUsable(bool usable) {
    // The button may not exist yet, because the options request leaves before initView has built
    // it.
    if (SubmitBtn) SubmitBtn->setEnabled(usable);
}

void ReleaseBorrowInfoViewController::httpResponseSuccess(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>& task,
                                                          const kit::Json& reply) {
    // Comes before the checks on the task, so that the button is usable again whatever the reply
    // belongs to.
    setSubmitUsable(true);
    if (!task) return;
    if (task->hasTag(kRequestOptions)) {
        optionsArrived(kit::Value(reply));
    } else if (task->hasTag(kRequestSubmit)) {
        submitAnswered(kit::Value(reply));
    }
}

void ReleaseBorrowInfoViewController::httpResponseFailure(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>&,
                                                          const kit::Error&) {
    // The entries are untouched, so the borrower can press again without filling in the form a
    // second time.
    setSubmitUsable(true);
}

void ReleaseBorrowInfoViewController::networkError() {
    setSubmitUsable(true);
    showErrorBanner("无可用网络");
}

void ReleaseBorrowInfoViewController::optionsArrived(const kit::Value& reply) {
    // On a refusal the lists stay empty, and since the options are requested just once, while
    // loading, the choices that failedCheck requires cannot be made.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    for (const auto& purpose : reply["purpose"].items()) {
        // Names and ids grow together, so the index chosen in the box finds the id. They start
        // empty, as this reply comes once per page.
        dataArr.push_back(displayText(purpose["name"]));
        purposeIdArr.push_back(displayText(purpose["id"]));
    }
    ComboBox->setRows(dataArr);
    auto texts = [](const kit::Value& list) {
        std::vector<std::string> entries;
        for (const auto& entry : list.items()) entries.push_back(displayText(entry));
        return entries;
    };
    yearArr = texts(reply["periodYearArray"]);
    monthArr = texts(reply["periodMonthArray"]);
    dayArr = texts(reply["periodDayArray"]);
    // The unit box is closed for this kind of loan, so its case in didChangeComboBoxValue cannot
    // supply these values. They are set here as if days with one-off repayment had been chosen,
    // and the day list goes straight into the period box.
    if (isRepayment == 1) {
        unitNum = 1;
        periodUnitStr = "1";
        rtypeNum = 3;
        limitTimeArr = dayArr;
        deadlineComboBox->setRows(limitTimeArr);
        deadlineComboBox->userInteractionEnabled = true;
    }
    for (const auto& way : reply["repayWay"].items()) {
        // Ways not in use are skipped before either list grows. Skipping in one list alone would
        // shift the ids against the names, and a choice would then submit the wrong way.
        if (displayText(way["isUse"]) != "1") continue;
        wayArr.push_back(displayText(way["name"]));
        repaymentIdArr.push_back(displayText(way["id"]));
    }
    fullDateArr = texts(reply["tenderTimeArray"]);
    fullScaleComboBox->setRows(fullDateArr);
    wayComboBox->setRows(wayArr);

    MintextView->setText(kit::format("最低设置不低于%@元", displayText(reply["minInvestAmount"])));
    averagetextView->setText(kit::format("注：借款标最多拆分不超过%@份", displayText(reply["maxCopies"])));
    // A doubled percent sign prints one: limits of 5 and 24 read "5%-24%".
    ratetextView->setText(kit::format("建议年利率设置在:%@%%-%@%%之间，利率越高，满标速度越快",
                                      displayText(reply["minInterestRate"]),
                                      displayText(reply["maxInterestRate"])));

    // With type 1 the server supplies the picture, so the upload button goes away. The view loads
    // the full address, while borrowImgStr keeps the bare name from the reply, which is what the
    // submission sends.
    if (replyInteger(reply["loanImageType"]) == 1) {
        const std::string picture = displayText(reply["loanImageFilename"]);
        kit::ImageLoader::setImage(*imgView, imageAddress(picture), std::string("logo"));
        postBtnBtn->removeFromSuperview();
        borrowImgStr = picture;
    }
    // The boxes have their rows now, and the list heights depend on the number of rows.
    placeLists();
}

// ---- Choices

void ReleaseBorrowInfoViewController::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    switch (comboBox.tag) {
        case kPurposeTag:
            // An index outside the list leaves the earlier choice as it is; the same holds for the
            // period, the way and the full-bid term below.
            if (const auto* id = at(purposeIdArr, selectedIndex)) purposeIdStr = *id;
            break;
        case kUnitTag: {
            // Indexed like unitsArr: years, months, days. The range check on the next line has to
            // come before the table is used.
            const std::vector<std::string>* entries[] = {&yearArr, &monthArr, &dayArr};
            if (selectedIndex < 0 || selectedIndex > 2) break;
            limitTimeArr = *entries[selectedIndex];
            // Choosing "月" has index 1, which gives unit 0 and the text "0" for the submission.
            unitNum = selectedIndex - 1;
            periodUnitStr = std::to_string(unitNum);
            if (selectedIndex == 2) {
                if (!repaymentIdArr.empty()) {
                    // A loan in days is repaid in one go, so that way is looked up by name and
                    // chosen for the borrower. The size checks on both lists keep j valid for each
                    // of them.
                    for (std::size_t j = 0; j < wayArr.size() && j < repaymentIdArr.size(); ++j) {
                        if (wayArr[j] != kOneOffWay) continue;
                        // Repayment types count from 1 in the order of the ways in use: if the
                        // one-off way stands third, j is 2 and the type is 3.
                        rtypeNum = static_cast<std::int64_t>(j) + 1;
                        repaymentIdStr = repaymentIdArr[j];
                        wayComboBox->setText(kOneOffWay);
                        wayComboBox->userInteractionEnabled = false;
                    }
                }
            } else {
                wayComboBox->setText("");
            }
            deadlineComboBox->setRows(limitTimeArr);
            // The new period list may be longer or shorter than the last, which changes the height
            // of its list.
            placeLists();
            break;
        }
        case kPeriodTag:
            if (const auto* entry = at(limitTimeArr, selectedIndex)) {
                // Kept twice: the text goes out with the submission, the number goes into the
                // interest estimate.
                periodStr = *entry;
                peroidNum = kit::doubleValue(*entry);
            }
            // A period is chosen, so the way of repayment may now be picked.
            wayComboBox->userInteractionEnabled = true;
            break;
        case kWayTag:
            if (const auto* id = at(repaymentIdArr, selectedIndex)) {
                repaymentIdStr = *id;
                // Uses the same count from 1 as the search for the one-off way, so the first row
                // gives type 1.
                rtypeNum = selectedIndex + 1;
            }
            break;
        case kFullScaleTag:
            if (const auto* entry = at(fullDateArr, selectedIndex)) investPeriodStr = *entry;
            break;
        default:
            break;
    }
    // Unit, period and way all enter the estimate, so it is renewed after any choice; for a
    // purpose or a full-bid term the result is simply the same.
    recomputeInterest();
}

void ReleaseBorrowInfoViewController::setEditable(kit::TextField& field, bool editable) {
    // This blocks touches but leaves the text alone, so a field that is closed still holds what
    // was typed.
    field.userInteractionEnabled = editable;
}

void ReleaseBorrowInfoViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    // Used for a field whose value no longer applies. The submission reads closed fields too, so a
    // text left behind would be sent.
    auto empty = [](kit::TextField& field, bool editable) {
        field.setText("");
        setEditable(field, editable);
    };
    switch (checkBox.tag) {
        // Changing the partner reports back here, and both passes agree: ticking the minimum box
        // gives false == true, so average is false; the partner's report of being unticked gives
        // true == false, again false.
        case kMinAmountBoxTag:
        case kAverageBoxTag: {
            // Exactly one of the two splits: the ticked one's field takes the amount.
            const bool average = (checkBox.tag == kAverageBoxTag) == checked;
            (checkBox.tag == kMinAmountBoxTag ? check2 : check1)->setChecked(!checked);
            if (average) {
                setEditable(*averageField, true);
                empty(*MinmoneyField, false);
            } else {
                empty(*averageField, false);
                setEditable(*MinmoneyField, true);
            }
            break;
        }
        case kNoRewardBoxTag:
            if (checked) {
                bonusTypeStr = "0";
                // The partners are unticked before the fields are closed, and that order matters:
                // each report of an unticked reward box opens one of the two fields, and the two
                // calls at the end close both again.
                check4->setChecked(false);
                check5->setChecked(false);
                empty(*fixedField, false);
                empty(*totalField, false);
            } else {
                setEditable(*fixedField, true);
                setEditable(*totalField, true);
            }
            break;
        case kFixedRewardBoxTag:
        case kShareRewardBoxTag: {
            const bool fixed = checkBox.tag == kFixedRewardBoxTag;
            if (checked) {
                // The kind goes out as bonusType: "1" belongs to the fixed amount sent as bonus,
                // "2" to the percentage sent as awardScale.
                bonusTypeStr = fixed ? "1" : "2";
                // Unticking the other boxes runs this handler for them and may open or empty
                // fields, so the state for the box that was touched is settled afterwards, below.
                check3->setChecked(false);
                (fixed ? check5 : check4)->setChecked(false);
            }
            // Ticked, the box's own field opens; unticked, the other one does.
            const bool fixedOpen = fixed == checked;
            if (fixed && checked) {
                // Only opened: a bonus typed while the field was open stays.
                setEditable(*fixedField, true);
            } else {
                empty(*fixedField, fixedOpen);
            }
            // The percentage field is the opposite of the fixed one. Ticking the fixed box gives
            // true == true, so this one closes; ticking the percentage box gives false == true, so
            // this one opens. Either way it is emptied.
            empty(*totalField, !fixedOpen);
            break;
        }
        default:
            break;
    }
}

// ---- Text entry

bool ReleaseBorrowInfoViewController::shouldChangeCharactersInRange(kit::TextField& textField, kit::Range,
                                                                    const std::string& replacement) {
    // The title is the one text field that takes free text; all other fields with this delegate
    // hold numbers.
    if (textField.tag == kTitleTag) return true;
    return onlyNumberCharacters(replacement);
}

bool ReleaseBorrowInfoViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

bool ReleaseBorrowInfoViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                              const std::string& replacement) {
    // Deleting a single character has a range of 1 and must pass before the length check, or a
    // full description could not be shortened that way.
    if (range.length == 1) return true;
    // Return closes the keyboard instead of adding a line break.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    // Measures the text as it is before the change, in UTF-16 units, so one unit below the limit
    // another character is still accepted.
    return kit::text::length16(textView.text()) < kDescriptionLimit;
}

void ReleaseBorrowInfoViewController::textViewDidChange(kit::TextView& textView) {
    // The placeholder comes back when the last character is deleted.
    uiLabel->setText(textView.text().empty() ? kDescriptionPlaceholder : "");
}

void ReleaseBorrowInfoViewController::textViewDidBeginEditing(kit::TextView& textView) {
    textView.layer.borderColor = kPlainBlue;
}

void ReleaseBorrowInfoViewController::textViewDidEndEditing(kit::TextView& textView) {
    textView.layer.borderColor = kit::Color::darkGrayColor();
}

void ReleaseBorrowInfoViewController::valueChange(kit::TextField& field) {
    switch (field.tag) {
        case kAmountTag:
            amountNum = kit::doubleValue(field.text());
            break;
        case kRateTag: {
            std::string text = field.text();
            const bool decimal = text.find('.') != std::string::npos;
            const std::size_t length = kit::text::length16(text);
            // A rate without a point keeps two digits, so "123" becomes "12". One with a point
            // keeps five characters, so "12.345" becomes "12.34".
            if (!decimal && length >= 3) text = kit::text::substringTo16(text, 2);
            if (decimal && length >= 6) text = kit::text::substringTo16(text, 5);
            field.setText(text);
            // Read from the shortened text, so that the estimate uses the rate the field shows.
            aprNum = kit::doubleValue(text);
            break;
        }
        case kAverageTag:
            // Without an amount there is nothing to divide, and the label keeps its last text.
            if (amountNum != 0) {
                const double share = kit::doubleValue(field.text());
                // An amount of 1000 at 250 a share leaves no remainder and shows 4 shares; at 300
                // it leaves 100 and shows the notice. A share of 0 makes fmod return NaN, which is
                // not equal to 0, so the division is not reached.
                portionLabel->setText(std::fmod(amountNum, share) == 0
                                          ? kit::format("(合计%.0f份)", amountNum / share)
                                          : std::string("(份数不能为小数)"));
            }
            break;
        default:
            break;
    }
    recomputeInterest();
}

void ReleaseBorrowInfoViewController::recomputeInterest() {
    // Passes on whatever has been entered so far; whether that is enough for a result is left to
    // interestEstimate.
    getInterest(peroidNum, unitNum, aprNum, amountNum, rtypeNum);
}

void ReleaseBorrowInfoViewController::getInterest(double periods, std::int64_t units, double apr,
                                                  double amount, std::int64_t rType) {
    const std::optional<double> interest = interestEstimate(periods, units, apr, amount, rType);
    // With no estimate the label keeps the last one shown. A result of 12.5 reads "12.50元".
    if (interest) interestLabel->setText(kit::format("%0.2f元", *interest));
}

// ---- The picture

void ReleaseBorrowInfoViewController::PostBtnClick() {
    // The uploader answers through its delegate: photoPicked when a picture is chosen,
    // photoUploaded once the server has a name for it.
    photoUpload->choosePhoto(sharedAs<ReleaseBorrowInfoViewController>());
}

void ReleaseBorrowInfoViewController::photoPicked(const std::shared_ptr<const kit::Image>& image) {
    imgView->image = image;
    // The name of the picture shown comes with its own upload.
    borrowImgStr.clear();
}

void ReleaseBorrowInfoViewController::photoUploaded(const std::string& fileName) {
    // From here on failedCheck accepts the picture; until then the cleared name holds the
    // submission back.
    borrowImgStr = fileName;
}

// ---- Submit

std::optional<std::string> ReleaseBorrowInfoViewController::failedCheck() const {
    // The first failure found is the one shown, and the reward is asked about before everything
    // else. SubmitBtnClick relies on these checks: the optional choices it reads are known to be
    // set because a missing one is reported here.
    if (bonusTypeStr == "-1") return "请设置奖励方式";
    if (!purposeIdStr) return "请选择借款用途";
    if (titleField->text().empty()) return "请输入借款标题";
    if (moneyField->text().empty()) return "请输入借款金额";
    if (!periodUnitStr || !periodStr) return "请选择借款期限";
    if (!repaymentIdStr) return "请选择还款方式";
    if (!investPeriodStr) return "请选择满标期限";
    if (rateField->text().empty()) return "请输入年利率";
    if (borrowImgStr.empty()) return "请上传借款图片";
    if (detailstextView->text().empty()) return "请输入借款详情";
    return std::nullopt;
}

void ReleaseBorrowInfoViewController::SubmitBtnClick() {
    // Each reply turns the button on again, even that of a successful publication, so it is this
    // gate and not the button that stops another submission.
    if (!submitGate_.isOpen()) return;
    // Has to come before the request is put together, since the request reads the optional choices
    // without testing them.
    if (const auto failure = failedCheck()) {
        showErrorBanner(*failure);
        return;
    }
    // Asked at the moment of the press, as the session may have ended while the form was being
    // filled in. The form stays as it is for the next press.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ReleaseBorrowInfoViewController>());
        return;
    }
    // The gate is given the task of this very request, so it can follow the publication until its
    // outcome is known. The reply comes back through httpResponseSuccess under kRequestSubmit.
    submitGate_.hold(client()->requestGet(kServicePath,
                                          {{"OPT", "21"},
                                           {"body", ""},
                                           {"purposeId", *purposeIdStr},
                                           {"title", titleField->text()},
                                           {"amount", moneyField->text()},
                                           {"periodUnit", *periodUnitStr},
                                           {"period", *periodStr},
                                           {"repaymentId", *repaymentIdStr},
                                           {"repaymentTypeId", *repaymentIdStr},
                                           {"minInvestAmount", MinmoneyField->text()},
                                           {"averageInvestAmount", averageField->text()},
                                           {"investPeriod", *investPeriodStr},
                                           {"apr", rateField->text()},
                                           {"imageFilename", borrowImgStr},
                                           {"description", detailstextView->text()},
                                           {"bonusType", bonusTypeStr},
                                           {"awardScale", totalField->text()},
                                           {"bonus", fixedField->text()},
                                           {"productId", productID},
                                           {"userId", user->userId.value_or("")}},
                                          kRequestSubmit));
    // Off while the publication is out. Where nothing went (no network, or a
    // publication out or of unknown outcome, which the person has been told
    // of or asked to confirm) it stays usable for the next try.
    setSubmitUsable(!submitGate_.awaitsOutcome());
}

void ReleaseBorrowInfoViewController::submitAnswered(const kit::Value& reply) {
    if (isSuccess(reply)) {
        // The loan is published: the form is left for the success page,
        // whose ways back skip it.
        submitGate_.shut();
        // The names of the papers to be audited are collected for the success page, which lists
        // what the borrower still has to supply.
        for (const auto& item : reply["requiredAuditItem"].items()) {
            requireArr.push_back(displayText(item["auditItem"]["name"]));
        }
        auto success = kit::make<ReleaseSuccessViewController>();
        success->idString = displayText(reply["bidNo"]);
        // Amount and title are taken from the form, which still holds them, while the bid number
        // comes from the reply.
        success->amountString = moneyField->text();
        success->titleString = titleField->text();
        success->stateString = kPendingState;
        success->requiredArr = requireArr;
        if (auto navigation = navigationController()) navigation->pushViewController(success, false);
        return;
    }
    // This error opens the recharge page over the form instead of showing a banner. The form stays
    // underneath with its entries, and the gate is not shut, unlike after a success.
    if (displayText(reply["error"]) == "-999") {
        presentViewController(kit::make<kit::NavigationController>(kit::make<RechargeViewController>()),
                              true);
        return;
    }
    showErrorBanner(kit::format("失败：%@", replyMessage(reply)));
}

}  // namespace mw

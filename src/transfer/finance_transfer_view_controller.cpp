#include "transfer/finance_transfer_view_controller.h"

#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/pop_below.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {
constexpr double kScrollHeight = 800;
constexpr double kScrollContentHeight = 900;
// Off the visible area: where the assignee row waits until the directed way.
constexpr double kAway = 1000;
// The bid detail's list kind when it is opened from here.
constexpr std::int64_t kDetailState = 5;

kit::Font captionFont() {
    return arialBold(15);
}

const LabelLook kFinanceCaptionLook{.font = captionFont()};
}  // namespace

FinanceTransferViewController::~FinanceTransferViewController() = default;

// ---- Lifecycle

void FinanceTransferViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void FinanceTransferViewController::viewDidAppear(bool animated) {
    PlainViewController::viewDidAppear(animated);
    // Only now does the form lie where it shows in the window.
    placeLists();
}

void FinanceTransferViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void FinanceTransferViewController::initData() {
    selectedArr = {std::vector<std::string>{"竞价转让", "定向转让"},
                   std::vector<std::string>{"1天", "2天", "3天", "4天", "5天"}};
    status = kNoWay;
}

// ---- Views

void FinanceTransferViewController::initView() {
    initNavigationBar();
    const double width = mainScreenSize().width;
    auto self = sharedAs<FinanceTransferViewController>();
    view()->backgroundColor = kit::Color::whiteColor();

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, width, kScrollHeight));
    scrollView->backgroundColor = kPageBackground;
    scrollView->setContentSize(kit::Size{width, kScrollContentHeight});
    scrollView->scrollEnabled = true;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(scrollView);

    // Under everything else: a touch on the free space ends the typing.
    auto background = kit::make<kit::Control>(view()->bounds());
    background->addTarget(self, &FinanceTransferViewController::ControlAction,
                          kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(background);

    const auto fieldDelegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    auto addField = [&](const kit::Rect& frame) {
        auto field = kit::make<kit::TextField>(frame);
        field->borderStyle = kit::TextBorderStyle::RoundedRect;
        field->delegate = fieldDelegate;
        scrollView->addSubview(field);
        return field;
    };
    auto addBox = [&](const kit::Rect& frame, int tag, const std::vector<std::string>& rows) {
        auto box = kit::make<kit::ComboBox>(frame);
        box->tag = tag;
        box->setPlaceholder(kPrompt);
        box->setRows(rows);
        box->delegate = std::weak_ptr<kit::ComboBoxDelegate>(self);
        scrollView->addSubview(box);
        return box;
    };

    UIInitLabel(kit::Rect(10, 10, 120, 30), kFinanceCaptionLook, "转让标题", scrollView.get());
    transferTitle = addField(kit::Rect(85, 10, 180, 28));

    UIInitLabel(kit::Rect(10, 50, 120, 30), kFinanceCaptionLook, "代收本金转让底价", scrollView.get());
    transferBP = addField(kit::Rect(135, 53, 120, 28));
    UIInitLabel(kit::Rect(260, 55, 120, 30),
                LabelLook{.font = arialBold(14), .textColor = kit::Color::grayColor()}, "元",
                scrollView.get());
    UIInitLabel(kit::Rect(135, 82, 150, 30),
                LabelLook{.font = arialBold(11), .textColor = kit::Color::grayColor()},
                kit::format("注:代收本金为%@元", bidAmount), scrollView.get());

    UIInitLabel(kit::Rect(10, 105, 120, 30), kFinanceCaptionLook, "转让方式", scrollView.get());
    comboBox = addBox(kit::Rect(80, 108, 80, 28), kWayBoxTag, selectedArr[kWayBoxTag]);

    DateLabel = UIInitLabel(kit::Rect(), kFinanceCaptionLook, "转让期限", scrollView.get());
    dateBox = addBox(kit::Rect(), kPeriodBoxTag, selectedArr[kPeriodBoxTag]);

    reasonLabel = UIInitLabel(kit::Rect(), kFinanceCaptionLook, "转让原因", scrollView.get());
    transferReason = kit::make<kit::TextView>(kit::Rect());
    transferReason->layer.borderWidth = 0.3;
    transferReason->layer.borderColor = kit::Color::grayColor();
    transferReason->layer.cornerRadius = 4;
    transferReason->font = captionFont();
    scrollView->addSubview(transferReason);

    SureBtn = kit::Button::withType(kit::ButtonType::Custom);
    SureBtn->backgroundColor = kBorrowGreen;
    SureBtn->setTitle(kApplyTitle, kit::ControlState::Normal);
    SureBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    SureBtn->titleLabel()->setFont(arialBold(13));
    SureBtn->layer.cornerRadius = 3;
    SureBtn->addTarget(self, &FinanceTransferViewController::SureBtnClick, kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(SureBtn);

    NameLabel = UIInitLabel(kit::Rect(), kFinanceCaptionLook, "请输入受让会员用户名", scrollView.get());
    NameTextField = addField(kit::Rect());

    layOutForWay();
}

void FinanceTransferViewController::initNavigationBar() {
    setTitle("债权转让");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto self = sharedAs<FinanceTransferViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &FinanceTransferViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto detail = kit::make<kit::BarButtonItem>(std::string("借款详情"), kit::BarButtonItemStyle::Done);
    detail->tintColor = kit::Color::whiteColor();
    detail->setTargetAction(self, &FinanceTransferViewController::DetailClick);
    navigationItem()->setRightBarButtonItem(detail);
}

// The directed way puts the assignee row where the period row was and moves
// everything below it down a row; the other ways send that row away again
// (its text stays).
void FinanceTransferViewController::layOutForWay() {
    const double width = mainScreenSize().width;
    const bool directed = status == kDirected;
    const double shift = directed ? 35 : 0;
    NameLabel->setFrame(kit::Rect(directed ? 10 : kAway, 140, 150, 30));
    NameTextField->setFrame(kit::Rect(directed ? 165 : kAway, 143, 100, 30));
    DateLabel->setFrame(kit::Rect(10, 140 + shift, 120, 30));
    dateBox->setFrame(kit::Rect(80, 143 + shift, 80, 28));
    reasonLabel->setFrame(kit::Rect(10, 170 + shift, 120, 30));
    transferReason->setFrame(kit::Rect(10, 200 + shift, 300, 70));
    SureBtn->setFrame(kit::Rect(width / 2 - 50, 285 + shift, 100, 25));
}

// The lists lie over the whole window, so each follows its box as the form
// scrolls or the way moves the period box.
void FinanceTransferViewController::placeLists() {
    if (!scrollView) return;
    const double offset = scrollView->contentOffset().y;
    auto* window = view()->window();
    for (const auto& box : {comboBox, dateBox}) {
        const kit::Rect frame = box->frame();
        kit::Rect list(frame.x(), frame.y() + kListOffset - offset, frame.width(),
                       kit::ComboBox::kRowHeight * static_cast<double>(box->rows().size()));
        if (window != nullptr) list = scrollView->superview()->convertRect(list, window);
        box->setListFrame(list);
    }
}

// ---- Actions

void FinanceTransferViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void FinanceTransferViewController::DetailClick() {
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->stateNum = kDetailState;
    detail->borrowID = borrowID;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void FinanceTransferViewController::ControlAction() {
    scrollView->endEditing(true);
}

bool FinanceTransferViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void FinanceTransferViewController::didChangeComboBoxValue(kit::ComboBox& box, int selectedIndex) {
    if (box.tag == kPeriodBoxTag) {
        transferPeriods = selectedIndex + 1;
        return;
    }
    status = selectedIndex == 1 ? kDirected : kAuction;
    layOutForWay();
    placeLists();
}

void FinanceTransferViewController::scrollViewDidScroll(kit::ScrollView&) {
    placeLists();
}

// ---- Applying

void FinanceTransferViewController::SureBtnClick() {
    if (!applyGate_.isOpen()) return;
    SureBtn->userInteractionEnabled = false;
    const auto user = currentUser();
    if (!user || !user->userId || user->userId->empty()) {
        SureBtn->userInteractionEnabled = true;
        ReLogin::outTheTimeRelogin(sharedAs<FinanceTransferViewController>());
        return;
    }
    // Only an exactly empty title is refused here; the server judges the rest.
    if (transferTitle->text().empty()) {
        showErrorBanner(kEmptyTitleMessage);
        SureBtn->userInteractionEnabled = true;
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<FinanceTransferViewController>());
    }
    auto application =
        requestClient->requestGet(kServicePath, applicationParameters(*user->userId), kRequestApply);
    // Held back by the ledger of changes (another application for the right
    // still out), nothing will report: the button takes a touch again at
    // once. (One asked about past an unknown outcome waits for the person
    // and reports however it ends.)
    if (!application) SureBtn->userInteractionEnabled = true;
    applyGate_.hold(std::move(application));
}

kit::Parameters FinanceTransferViewController::applicationParameters(const std::string& userId) const {
    kit::Parameters parameters{{"OPT", "43"},
                               {"body", ""},
                               {"invest_id", kit::format("%d", investId)},
                               {"id", userId},
                               {"transferTitle", transferTitle->text()},
                               {"transferBP", transferBP->text()},
                               {"transferWay", std::to_string(status)},
                               {"transferReason", transferReason->text()},
                               {"transferPeriods", kit::format("%d", transferPeriods)}};
    // A name typed under the directed way and left there when the auction
    // was chosen after all names nobody: an auction goes out without one.
    if (status != kNoWay) parameters["assigneeName"] = status == kDirected ? NameTextField->text() : "";
    return parameters;
}

bool FinanceTransferViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const ChangeOutcome& outcome) {
    if (!carries(task, kRequestApply)) return false;
    return endByAnswer(
        outcome,
        [this](const std::string& words) {
            SureBtn->userInteractionEnabled = true;
            applicationAccepted(words);
        },
        [this](const std::string& words) {
            SureBtn->userInteractionEnabled = true;
            showErrorBanner(words);
        });
}

void FinanceTransferViewController::applicationAccepted(const std::string& words) {
    // The button takes touches again while the form is on its way out.
    applyGate_.shut();
    showSuccessBanner(words);
    // The answer may come while the bid's page lies over the form.
    popBelow(*this, true);
    // The list that opened the form reloads once it shows again.
    auto self = sharedAs<FinanceTransferViewController>();
    kit::dispatchAfter(kSuccessDelay,
                       [self] { kit::NotificationCenter::defaultCenter().post(kSuccessNotification, self); });
}

// The button takes touches again after any failure; an application whose
// answer never came back may have been taken, and the gate keeps another
// from going while the form lives.
void FinanceTransferViewController::httpResponseFailure(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Error&) {
    if (!task || !task->hasTag(kRequestApply)) return;
    SureBtn->userInteractionEnabled = true;
}

void FinanceTransferViewController::networkError() {
    SureBtn->userInteractionEnabled = true;
    showErrorBanner("无可用网络");
}

}  // namespace mw

/*
 * Runs the VIP application form: it fetches the fee terms, prices the typed length and sends the
 * application. Each appearance with a user requests the terms; applyFeeTerms stores them and
 * refreshes the unit, the placeholder and the amount. Confirming reads the stored unit to turn
 * years into months, then sends a second request guarded by applyGate_. Both replies arrive in
 * httpResponseSuccess, which tells them apart by the task's tag. An accepted application marks the
 * user, posts a notification and closes the screen after a delay.
 */
#include "account/join_vip_view_controller.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/member_protocol_view_controller.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The line break is accepted along with the digits, so the return key does not raise the alert
// about numbers.
constexpr const char* kDigits = "0123456789\n";

// The typed years in months, as "%d" sends them; nothing when the months
// would not fit its 32 bits.
std::optional<std::string> vipMonthsOfYears(const std::string& typed) {
    // Read as 64 bits so that the range can be checked before narrowing. With a 32-bit int the
    // limit is 2147483647 / 12 = 178956970 years, which makes 2147483640 months and still fits;
    // one year more would overflow.
    const std::int64_t years = kit::integerValue(typed);
    constexpr std::int64_t kMostYears = std::numeric_limits<int>::max() / 12;
    if (years > kMostYears || years < -kMostYears) return std::nullopt;
    // The cast and the product are in range here because of the check above. Typed 2 becomes "24".
    return kit::format("%d", static_cast<int>(years) * 12);
}

void showVipNotANumber() {
    // The alert only informs, so it gets an empty delegate and nobody hears of its dismissal.
    kit::make<kit::AlertView>("提示", "请输入数字", std::weak_ptr<kit::AlertViewDelegate>(), "确定")->show();
}

}  // namespace

JoinVipViewController::~JoinVipViewController() = default;

void JoinVipViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The controls must exist before the first reply, because setValue and valueChange use them
    // without a null check.
    initView();
}

void JoinVipViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Every appearance, the return from the terms page too, asks again; the
    // typed length stays.
    const auto user = currentUser();
    // With no user there is nobody to ask for, so only the login prompt is shown; the next
    // appearance tries again.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<JoinVipViewController>());
        return;
    }
    client()->requestGet(kServicePath,
                         {{"OPT", kFeeTermsOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                         kFeeTerms);
}

void JoinVipViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Pushing the terms page also passes through here. A fee request cancelled that way is sent
    // anew by viewWillAppear on the return. The client is null if no request was ever made.
    if (requestClient) requestClient->cancel();
}

// Makes the client on first use and hands the same one to both requests, so a single cancel
// reaches it. Its delegate pointer is weak because the screen owns the client.
std::shared_ptr<NetWorkClient> JoinVipViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<JoinVipViewController>());
    }
    return requestClient;
}

// ---- Views

void JoinVipViewController::initView() {
    initNavigationBar();
    initContentView();
}

void JoinVipViewController::initNavigationBar() {
    setTitle("申请VIP");
    view()->backgroundColor = kPageBackground;
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        navigation->navigationBar()->translucent = false;
    }
    // The form is laid out from the top of the screen, under its bar, and
    // stays there whatever the bar's opacity: the terms page pushed over it
    // leaves the bar opaque too.
    extendedLayoutIncludesOpaqueBars = true;
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<JoinVipViewController>(), &JoinVipViewController::butClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void JoinVipViewController::initContentView() {
    const auto self = sharedAs<JoinVipViewController>();
    const auto page = view();
    const double width = page->bounds().width();

    // A page-sized control that catches taps beside the fields and passes them to ControlAction.
    // It is added first so that the controls added later lie above it and get their own taps.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, width, page->bounds().height()));
    background->addTarget(self, &JoinVipViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    page->addSubview(background);

    const LabelLook captionLook{.font = kit::Font::systemFont(14)};
    UIInitLabel(kit::Rect(25, 85, 100, 30), captionLook, "开通对象:", page.get());
    const auto user = currentUser();
    // Without a user the label is still made, just with no name in it.
    vipName = UIInitLabel(kit::Rect(95, 85, 200, 30),
                          LabelLook{.font = kit::Font::systemFont(17), .textColor = kit::Color::redColor()},
                          user ? user->userName : std::nullopt, page.get());

    UIInitLabel(kit::Rect(25, 125, 100, 30), captionLook, "开通时间:", page.get());
    openTime = kit::make<kit::TextField>(kit::Rect(95, 125, 180, 30));
    openTime->textColor = kit::Color::redColor();
    openTime->backgroundColor = kit::Color::whiteColor();
    openTime->layer.borderWidth = 1;
    openTime->layer.borderColor = kit::Color::lightGrayColor();
    openTime->font = kit::Font::boldSystemFont(14);
    openTime->keyboardType = kit::KeyboardType::NumberPad;
    // The two hooks divide the work: the delegate vets a change before it enters the field, and
    // EditingChanged reports it afterwards, when valueChange can price the new text.
    openTime->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    openTime->addTarget(self, &JoinVipViewController::valueChange, kit::ControlEvent::EditingChanged);
    // A clear view 10 wide at the left edge serves as padding, so the text does not touch the
    // border. The mode Always keeps it there during editing too.
    auto inset = kit::make<kit::View>(kit::Rect(0, 0, 10, 30));
    inset->backgroundColor = kit::Color::clear();
    openTime->setLeftView(inset);
    openTime->setLeftViewMode(kit::TextFieldViewMode::Always);
    page->addSubview(openTime);
    // Empty until setValue knows the unit. On a page 320 wide it starts at 280, just right of the
    // field, which ends at 95 + 180 = 275.
    vipTimeTypeLabel = UIInitLabel(kit::Rect(width - 40, 125, 15, 30), captionLook, "", page.get());

    UIInitLabel(kit::Rect(25, 165, 100, 30), captionLook, "应付金额:", page.get());
    moneyLabel = UIInitLabel(kit::Rect(95, 165, 60, 30),
                             LabelLook{.font = kit::Font::boldSystemFont(16),
                                       .textColor = kit::Color::redColor(),
                                       .alignment = kit::TextAlignment::Center},
                             "0", page.get());
    UIInitLabel(kit::Rect(150, 165, 15, 30), captionLook, "元", page.get());

    agreeProtocol = kit::make<kit::CheckBox>(kit::Rect(80, 205, 100, 30));
    agreeProtocol->setUncheckedImage("checkbox3_unchecked.png");
    agreeProtocol->setCheckedImage("checkbox3_checked.png");
    agreeProtocol->setTitle("接受条款");
    agreeProtocol->titleLabel()->textColor = kit::Color::blackColor();
    agreeProtocol->titleLabel()->setFont(kit::Font::systemFont(14));
    agreeProtocol->delegate = std::weak_ptr<kit::CheckBoxDelegate>(self);
    page->addSubview(agreeProtocol);

    auto terms = kit::Button::withType(kit::ButtonType::Custom);
    terms->setFrame(kit::Rect(160, 205, 100, 30));
    terms->setTitle("会员服务条款", kit::ControlState::Normal);
    terms->setTitleColor(kPlainBlue, kit::ControlState::Normal);
    terms->titleLabel()->setFont(kit::Font::systemFont(14));
    terms->addTarget(self, &JoinVipViewController::protocolClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(terms);

    confirmationBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Centred by half its width: on a page 320 wide, x is 160 - 75 = 85.
    confirmationBtn->setFrame(kit::Rect(width * 0.5 - 75, 250, 150, 35));
    confirmationBtn->backgroundColor = kBorrowRed;
    confirmationBtn->setTitle("确 定", kit::ControlState::Normal);
    confirmationBtn->titleLabel()->setFont(arial(14));
    confirmationBtn->layer.cornerRadius = 6;
    confirmationBtn->clipsToBounds = true;
    confirmationBtn->addTarget(self, &JoinVipViewController::confirmationClick,
                               kit::ControlEvent::TouchUpInside);
    page->addSubview(confirmationBtn);
}

// Shows the stored terms. The unit of the typed length and the unit of the minimum are separate
// fields and may differ, so each picks its own wording; a value other than kMonths reads as years.
// A minimum of 3 in months gives "至少开通3个月".
void JoinVipViewController::setValue() {
    vipTimeTypeLabel->setText(vipTimeType == kMonths ? "月" : "年");
    openTime->placeholder = vipMinTimeType == kMonths
                                ? kit::format("至少开通%ld个月", static_cast<long>(vipMinTimeLength))
                                : kit::format("至少开通%ld年", static_cast<long>(vipMinTimeLength));
}

// ---- Controls

void JoinVipViewController::butClick() {
    // Closes by dismissing, as the delayed close in applicationAccepted does, so the screen has to
    // be presented, not pushed onto another stack.
    dismissViewController(true);
}

void JoinVipViewController::protocolClick() {
    auto terms = kit::make<MemberProtocolViewController>();
    // Set before the push, so that the page has its operation by the time it loads.
    terms->opt = kTermsOperation;
    if (auto navigation = navigationController()) navigation->pushViewController(terms, true);
}

// Called on each edit and again by applyFeeTerms, so the amount follows whichever of the two
// factors changed.
void JoinVipViewController::valueChange() {
    // The length as typed times the fee per unit: years × fee or months × fee.
    const double length = kit::doubleValue(openTime->text());
    // The format prints no decimals: a length of 12 at a fee of 10 shows "120".
    moneyLabel->setText(kit::format("%.f", length * vipFee));
}

void JoinVipViewController::ControlAction() {
    // Looks only at direct subviews, which is enough because openTime is added straight to the
    // view. Giving up the focus closes the keyboard.
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
}

bool JoinVipViewController::shouldChangeCharactersInRange(kit::TextField& textField, kit::Range,
                                                          const std::string& replacement) {
    if (&textField != openTime.get()) return true;
    // Passes when no character falls outside kDigits. A deletion has an empty replacement and so
    // passes too, while a pasted "12a" is turned down as a whole.
    if (replacement.find_first_not_of(kDigits) == std::string::npos) return true;
    showVipNotANumber();
    return false;
}

void JoinVipViewController::didSelectedCheckBox(kit::CheckBox&, bool) {}

void JoinVipViewController::confirmationClick() {
    // The checks run from the gate through the agreement and the user to the length. Each one that
    // fails returns before anything is sent and leaves the gate untouched, so the user can put it
    // right and tap again.
    if (!applyGate_.isOpen()) return;
    if (!agreeProtocol->isChecked()) {
        showErrorBanner("请先同意协议");
        return;
    }
    // The prompt of the appearance may have been dismissed: nobody to apply for.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<JoinVipViewController>());
        return;
    }
    // Years go as months; the server checks the length against its minimum.
    // Years whose months no 32-bit count holds are no length a user means.
    const auto length =
        vipTimeType == kMonths ? std::optional(openTime->text()) : vipMonthsOfYears(openTime->text());
    // Only the year branch can come out empty. Months go as typed, so 2 is sent as "2" when the
    // unit is months and as "24" when it is years.
    if (!length) {
        showVipNotANumber();
        return;
    }
    // The gate holds on to this request, so a second tap meanwhile ends at the check on top.
    applyGate_.hold(client()->requestGet(
        kServicePath,
        {{"OPT", kApplyOperation}, {"body", ""}, {"id", user->userId.value_or("")}, {"openTime", *length}},
        kApply));
}

// ---- Replies

void JoinVipViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    // Only the two requests this screen sends are handled, and a reply without a task is dropped.
    if (!task || !(task->hasTag(kFeeTerms) || task->hasTag(kApply))) return;
    const kit::Value answer(reply);
    // A refusal of either request ends here with the server's message. Refused terms leave the
    // earlier fee, units and minimum in force.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // The tag check above lets just two kinds through, so the other branch can only be the
    // application.
    if (task->hasTag(kFeeTerms)) {
        applyFeeTerms(answer);
    } else {
        applicationAccepted();
    }
}

void JoinVipViewController::applyFeeTerms(const kit::Value& reply) {
    // All four fields are stored before setValue and valueChange run, since those read them and
    // would otherwise mix old terms with new.
    vipFee = replyInt(reply["vipFee"]);
    vipMinTimeLength = replyInteger(reply["vipMinTimeLength"]);
    vipMinTimeType = replyInt(reply["vipMinTimeType"]);
    vipTimeType = replyInt(reply["vipTimeType"]);
    setValue();
    // Terms read again (on each appearance) may name another fee: the amount
    // follows it for the length as typed, which stays.
    valueChange();
}

void JoinVipViewController::applicationAccepted() {
    showSuccessBanner("申请成功");
    // Read again by the delayed block, which posts "update2" only when this is 1.
    isData = 1;
    // Keeps a tap during the closing delay from applying a second time.
    applyGate_.shut();
    // Set before "update" goes out, so that its observers can already find the new status.
    if (auto user = currentUser()) user->isVipStatus = "1";
    kit::NotificationCenter::defaultCenter().post("update");
    // The screen stays alive until its close has run.
    const auto self = sharedAs<JoinVipViewController>();
    kit::dispatchAfter(kCloseDelay, [self] {
        // The dismissal is started first and "update2" follows it, whereas "update" went out as
        // soon as the application was accepted.
        self->dismissViewController(true);
        if (self->isData == 1) kit::NotificationCenter::defaultCenter().post("update2");
    });
}

void JoinVipViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                const kit::Error&) {}

void JoinVipViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

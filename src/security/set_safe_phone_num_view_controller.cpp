/*
 * Confirms the current phone number by an SMS code before a new one may be chosen. A press for the
 * code runs getCerification and getVerification; the confirm button runs sureBtnClick, which
 * stores number and code in members, and changePhoneNumber, which sends them. Replies to both meet
 * in httpResponseSuccess, where the tag of the verification request opens ChangePhoneVC.
 * requestType has to be set before each send, because startRequest reads it to decide on the
 * waiting message.
 */
#include "security/set_safe_phone_num_view_controller.h"

#include "common/my_string.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "security/change_phone_vc.h"
#include "security/phone_code_form.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kPhoneLabelWidth = 120;
}  // namespace

SetSafePhoneNumViewController::~SetSafePhoneNumViewController() = default;

void SetSafePhoneNumViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The client has to exist before the buttons do: their handlers and viewWillDisappear use
    // requestClient without a null check.
    initData();
    initView();
}

void SetSafePhoneNumViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    requestClient->cancel();
}

void SetSafePhoneNumViewController::initData() {
    requestClient = kit::make<NetWorkClient>();
    // Weak, because the screen owns the client and a strong pointer back would form a cycle.
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafePhoneNumViewController>());
}

void SetSafePhoneNumViewController::initView() {
    setTitle("验证手机号");
    view()->backgroundColor = kPageBackground;
    auto self = sharedAs<SetSafePhoneNumViewController>();

    const auto user = currentUser();
    // Made with an empty frame and no parent, then handed to PhoneCodeForm::build below. Without a
    // user or a number, the masking starts from an empty string.
    phoneLabel = UIInitLabel(
        kit::Rect(),
        LabelLook{.font = kit::Font::systemFont(14), .textColor = kTitleText, .background = std::nullopt},
        MyString::stringWithAsterisk(user ? user->mobile.value_or("") : ""));

    const double width = mainScreenSize().width;
    const PhoneCodeForm form = PhoneCodeForm::build(view(), width, phoneLabel, kPhoneLabelWidth,
                                                    std::weak_ptr<kit::TextFieldDelegate>(self));
    verificationCode = form.codeField;
    verifyBtn = form.verifyBtn;
    verifyBtn->addTarget(self, &SetSafePhoneNumViewController::getCerification,
                         kit::ControlEvent::TouchUpInside);
    sureBtn = form.sureBtn;
    sureBtn->addTarget(self, &SetSafePhoneNumViewController::sureBtnClick, kit::ControlEvent::TouchUpInside);
}

// The checks come before the countdown, so a closed gate, a missing user or a bad number leaves
// the button as it was.
void SetSafePhoneNumViewController::getCerification(kit::Control&) {
    if (!codeGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafePhoneNumViewController>());
        return;
    }
    // A user without a number yields an empty string, which goes through the same test as a
    // malformed one.
    const std::string mobile = user->mobile.value_or("");
    if (!MyString::isMobileNumber(mobile)) {
        showTextBanner("手机号码为空");
        return;
    }
    // The countdown runs on whatever the request does, and after the screen is left.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ShowFirst,
                         sharedAs<SetSafePhoneNumViewController>(), CodeCountdown::kEndTitle);
    getVerification(mobile);
}

void SetSafePhoneNumViewController::getVerification(const std::string& mobile) {
    requestType = kRequestCode;
    // The tag is this class's own 1, not the operation: the 4 travels in OPT, while the reply is
    // matched by kRequestCode.
    codeGate_.hold(
        requestClient->requestGet(kServicePath, {{"OPT", "4"}, {"cellPhone", mobile}}, kRequestCode));
}

void SetSafePhoneNumViewController::sureBtnClick() {
    if (!verificationGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafePhoneNumViewController>());
        return;
    }
    // Taken from the user afresh on each press, so the request carries the number held at that
    // moment.
    oldTel = user->mobile.value_or("");
    verificationStr = verificationCode->text();
    // A code of blanks alone, such as three spaces, trims to nothing and stops here.
    if (MyString::stringBySpaceTrim(verificationStr).empty()) {
        showTextBanner("请输入验证码");
        return;
    }
    changePhoneNumber();
}

// Relies on sureBtnClick having filled oldTel and verificationStr just before.
void SetSafePhoneNumViewController::changePhoneNumber() {
    requestType = kRequestVerification;
    // The code goes as typed: only the emptiness test trims it.
    verificationGate_.hold(requestClient->requestGet(
        kServicePath,
        {{"OPT", "175"}, {"userId", currentUserId()}, {"oldMobile", oldTel}, {"code", verificationStr}},
        kRequestVerification));
}

// ---- Replies

void SetSafePhoneNumViewController::startRequest() {
    // A code request needs no waiting message, as the countdown on the button already shows that
    // something is under way.
    if (requestType == kRequestVerification) HUDManager::showHUDWithMessage("请稍后...");
}

void SetSafePhoneNumViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    // Hidden before the reply is judged, so the early returns below leave no waiting message
    // behind.
    HUDManager::hiddenHUD();
    requestType = 0;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showTextBanner(replyMessage(answer));
        return;
    }
    // The reply to a code request ends here, as does one without a task: neither says that the
    // typed code was right.
    if (!task || !task->hasTag(kRequestVerification)) return;
    auto next = kit::make<ChangePhoneVC>();
    const auto user = currentUser();
    // The user may have signed out while the reply was on its way; the number sent for checking is
    // used then.
    next->oldMobile = user ? user->mobile.value_or("") : oldTel;
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

void SetSafePhoneNumViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                        const kit::Error& error) {
    HUDManager::hiddenHUD();
    requestType = 0;
    // Leaving the screen cancels its requests, and a cancelled request is no network trouble to
    // tell the user about.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool SetSafePhoneNumViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void SetSafePhoneNumViewController::networkError() {
    requestType = 0;
    showErrorBanner("无可用网络");
}

bool SetSafePhoneNumViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw

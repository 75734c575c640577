/*
 * Lets the user enter a new mobile number, ask for a code and submit the change to the server. A
 * tap copies the fields into tel and verificationStr, checks them and sends a request tagged with
 * its kind; the answer comes back through the delegate methods, where the tag tells a sent code
 * from a finished change. The two kinds have separate gates, so a pending code request does not
 * hold back the change. An accepted change updates the current user and pops to the root.
 */
#include "security/change_phone_vc.h"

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
#include "security/phone_code_form.h"
#include "user/current_user.h"

namespace mw {

ChangePhoneVC::~ChangePhoneVC() = default;

void ChangePhoneVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The client comes before the buttons: their handlers use requestClient without a null check.
    initData();
    createView();
}

void ChangePhoneVC::initData() {
    requestClient = kit::make<NetWorkClient>();
    // The screen owns the client, so the client points back weakly; a strong pointer would keep
    // both alive forever.
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ChangePhoneVC>());
}

void ChangePhoneVC::createView() {
    setTitle("更换手机号");
    view()->backgroundColor = kPageBackground;
    auto self = sharedAs<ChangePhoneVC>();
    const std::weak_ptr<kit::TextFieldDelegate> delegate = self;

    phoneTextF = kit::make<kit::TextField>(kit::Rect());
    phoneTextF->textAlignment = kit::TextAlignment::Left;
    phoneTextF->font = kit::Font::systemFont(14);
    phoneTextF->textColor = kTitleText;
    phoneTextF->placeholder = "请输入手机号";
    phoneTextF->keyboardType = kit::KeyboardType::NumberPad;
    phoneTextF->delegate = delegate;

    const double width = mainScreenSize().width;
    const double boxWidth = width - 30;
    // On a screen 320 wide, boxWidth is 290 and the width passed along with the number field is
    // 220.
    const PhoneCodeForm form = PhoneCodeForm::build(view(), width, phoneTextF, boxWidth - 70, delegate);
    verificationPCode = form.codeField;
    verifyBtn = form.verifyBtn;
    verifyBtn->addTarget(self, &ChangePhoneVC::getCerification, kit::ControlEvent::TouchUpInside);
    sureBtn = form.sureBtn;
    sureBtn->addTarget(self, &ChangePhoneVC::sureBtnClick, kit::ControlEvent::TouchUpInside);
}

void ChangePhoneVC::getTextString() {
    tel = phoneTextF->text();
    verificationStr = verificationPCode->text();
}

void ChangePhoneVC::getCerification(kit::Control&) {
    // While a code request is held, a tap ends here, before the fields are read or the countdown
    // restarts.
    if (!codeGate_.isOpen()) return;
    getTextString();
    if (!MyString::isMobileNumber(tel)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    // The countdown runs on whatever the request does, even without a user.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ShowFirst, sharedAs<ChangePhoneVC>(),
                         CodeCountdown::kEndTitle);
    getVerification();
}

void ChangePhoneVC::getVerification() {
    // Set before the send, because startRequest gets no task and reads the kind from here.
    requestType = kRequestCode;
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ChangePhoneVC>());
        return;
    }
    getTextString();
    if (!MyString::isMobileNumber(tel)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    codeGate_.hold(requestClient->requestGet(
        kServicePath, {{"OPT", "172"}, {"cellPhone", tel}, {"userId", currentUserId()}}, kRequestCode));
}

// The checks run in order and the first failure ends the tap, so a bad number with an empty code
// shows only the number's banner.
void ChangePhoneVC::sureBtnClick() {
    if (!changeGate_.isOpen()) return;
    getTextString();
    if (!MyString::isMobileNumber(tel)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    if (MyString::stringBySpaceTrim(verificationStr).empty()) {
        showTextBanner("请输入验证码");
        return;
    }
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ChangePhoneVC>());
        return;
    }
    changePhoneNumber();
}

void ChangePhoneVC::changePhoneNumber() {
    requestType = kRequestChange;
    // Kept apart from tel, which a tap on the code button rewrites. If a change to number A is
    // pending and the user types B and asks for a code, tel becomes B while this still holds A.
    requestedMobile_ = tel;
    // The code goes as typed: only the emptiness test trims it.
    changeGate_.hold(requestClient->requestGet(kServicePath,
                                               {{"OPT", "171"},
                                                {"userId", currentUserId()},
                                                {"oldMobile", oldMobile},
                                                {"newMobile", tel},
                                                {"code", verificationStr}},
                                               kRequestChange));
}

// ---- Replies

void ChangePhoneVC::startRequest() {
    // Only the change puts up the waiting message; a code request has the countdown as its sign of
    // progress.
    if (requestType == kRequestChange) HUDManager::showHUDWithMessage("请稍后...");
}

void ChangePhoneVC::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                        const kit::Json& reply) {
    HUDManager::hiddenHUD();
    requestType = 0;
    const kit::Value answer(reply);
    // Tested before the tag, so a refused code and a refused change both show the server's
    // message.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task || !task->hasTag(kRequestChange)) return;
    showTextBanner("修改成功");
    // Later taps on the confirm button find the gate closed, so the accepted change is not sent
    // again while the screen is leaving.
    changeGate_.shut();
    // The number the server moved the account to, whatever the field holds now.
    if (const auto user = currentUser()) {
        user->userName = requestedMobile_;
        user->mobile = requestedMobile_;
    }
    // Runs even when no current user was left to update.
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void ChangePhoneVC::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                        const kit::Error& error) {
    HUDManager::hiddenHUD();
    requestType = 0;
    // A cancelled request is no network fault, so it stays silent, but only after the waiting
    // message and requestType are cleared.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool ChangePhoneVC::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void ChangePhoneVC::networkError() {
    requestType = 0;
    showErrorBanner("无可用网络");
}

bool ChangePhoneVC::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw

/*
 * Binds a new safe phone number in two steps on one screen: a code is requested for the typed
 * number, then number and code are saved together. Both requests leave through send and come back
 * to httpResponseSuccess, where the task's tag tells them apart. Each step has its own gate, asked
 * first on a press and then given the task that went out. A saved number marks the current user,
 * posts the news and shows an alert, whose button takes the stack back to its root.
 */
#include "security/set_safe_phone_num_two_view_controller.h"

#include "common/my_string.h"
#include "common/string_user_info.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

SetSafePhoneNumTwoViewController::~SetSafePhoneNumTwoViewController() = default;

void SetSafePhoneNumTwoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void SetSafePhoneNumTwoViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // The navigation bar is shared by the screens of the stack, so it is dressed again whenever
    // this one comes back into view.
    dressSecurityBar(*this, title());
}

void SetSafePhoneNumTwoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // There is no client until the first send, so leaving without a request has nothing to cancel.
    if (requestClient) requestClient->cancel();
}

void SetSafePhoneNumTwoViewController::initView() {
    auto self = sharedAs<SetSafePhoneNumTwoViewController>();
    dressSecurityBar(*this, "安全手机设置");
    navigationItem()->setLeftBarButtonItem(
        securityBackItem(self, &SetSafePhoneNumTwoViewController::backClick));

    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    // The tap control goes in ahead of the fields, so they lie above it and keep their own
    // touches; a tap elsewhere reaches ControlAction.
    addPageControl(*page)->addTarget(self, &SetSafePhoneNumTwoViewController::ControlAction,
                                     kit::ControlEvent::TouchUpInside);
    UIInitLabel(kit::Rect(20, 80, 120, 30),
                formLabelLook(kit::Font::boldSystemFont(16), kit::Color::blackColor()), "安全手机",
                page.get());
    SafePhoneNumtextfield =
        addFramedField(*page, kit::Rect(20, 110, width - 40, 40), 0.5, kit::Color::lightGrayColor());
    // The code field and its button share a row and follow the page width: at 320 the field spans
    // 20 to 170 and the button 180 to 300, level with the right end of the phone field above.
    Verifytextfield =
        addFramedField(*page, kit::Rect(20, 170, width - 170, 35), 0.5, kit::Color::lightGrayColor());
    verifyBtn =
        UIInitButton(kit::Rect(width - 140, 170, 120, 35),
                     greenButtonLook(arialBold(15), 4, kit::ButtonType::Custom), "获取验证码", page.get());
    verifyBtn->addTarget(self, &SetSafePhoneNumTwoViewController::VerifyBtnClick,
                         kit::ControlEvent::TouchUpInside);
    saveBtn = UIInitButton(kit::Rect(10, 280, width - 20, 45),
                           greenButtonLook(kit::Font::boldSystemFont(18), 3, kit::ButtonType::Custom),
                           "保 存", page.get());
    saveBtn->addTarget(self, &SetSafePhoneNumTwoViewController::ChangeBtnClick,
                       kit::ControlEvent::TouchUpInside);
}

// Makes on first use the one client that both requests share, so viewWillDisappear can stop either
// with a single cancel. The delegate is weak because the screen owns the client; a strong pointer
// back would keep both alive.
std::shared_ptr<kit::DataTask> SetSafePhoneNumTwoViewController::send(kit::Parameters parameters, int tag) {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafePhoneNumTwoViewController>());
    }
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void SetSafePhoneNumTwoViewController::VerifyBtnClick() {
    if (!codeGate_.isOpen()) return;
    // Copied once, so the number that passes the check is the number sent.
    const std::string number = SafePhoneNumtextfield->text();
    if (!StringUserInfo::validateMobile(number)) {
        showErrorBanner("请输入正确的手机号码");
        return;
    }
    // The countdown runs whatever becomes of the request.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ResendIn30, shared_from_this(), "发送验证码");
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafePhoneNumTwoViewController>());
        return;
    }
    // The tag equals the OPT value, 4 here and 7 for the save, so a reply can be matched to its
    // operation.
    codeGate_.hold(send({{"OPT", "4"}, {"body", ""}, {"cellPhone", number}}, kRequestCode));
}

// Sends what the two fields hold at the moment of the press; the number is read afresh, not
// remembered from VerifyBtnClick. Missing text is tested in the order the form is filled in, so
// one press shows at most one banner.
void SetSafePhoneNumTwoViewController::ChangeBtnClick() {
    if (!saveGate_.isOpen()) return;
    if (MyString::isNull(SafePhoneNumtextfield->text())) {
        showErrorBanner("请填写您的安全手机号码");
        return;
    }
    if (MyString::isNull(Verifytextfield->text())) {
        showErrorBanner("请输入您收到的验证码");
        return;
    }
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafePhoneNumTwoViewController>());
        return;
    }
    // The server judges the number.
    saveGate_.hold(send({{"OPT", "7"},
                         {"body", ""},
                         {"cellPhone", SafePhoneNumtextfield->text()},
                         {"randomCode", Verifytextfield->text()},
                         {"id", user->userId.value_or("")}},
                        kRequestSave));
}

void SetSafePhoneNumTwoViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetSafePhoneNumTwoViewController::ControlAction() {
    resignDirectFields(*view());
}

// The alert reaches back through a weak delegate, so it does not keep the screen alive.
void SetSafePhoneNumTwoViewController::setSuccess() {
    auto alert = kit::make<kit::AlertView>(
        "提示", "设置成功",
        std::weak_ptr<kit::AlertViewDelegate>(sharedAs<SetSafePhoneNumTwoViewController>()), "确定");
    alert->show();
}

void SetSafePhoneNumTwoViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // The alert has a single button, and its index is 0.
    if (buttonIndex != 0) return;
    if (auto navigation = navigationController()) navigation->popToRootViewController(false);
}

void SetSafePhoneNumTwoViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    // Without a task the reply cannot be matched to a request, so it is dropped before its content
    // is looked at.
    if (!task) return;
    // A delivered reply may still carry the server's refusal. That ends here for either request,
    // and saveGate_ is not shut on this path.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // A code sent shows nothing: the countdown already runs.
    if (!task->hasTag(kRequestSave)) return;
    // The phone is set; the alert's button takes the screen away.
    saveGate_.shut();
    setSuccess();
    // The user may have signed out while the save was under way; then there is nothing to mark,
    // but the post below still goes out.
    if (const auto user = currentUser()) user->isMobileStatus = true;
    kit::NotificationCenter::defaultCenter().post("updatelist", std::string("1"));
}

void SetSafePhoneNumTwoViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

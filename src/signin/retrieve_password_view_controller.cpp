/*
 * Runs a form that proves the user holds a phone: a phone row, a captcha row with its picture, an
 * SMS-code row and the button that submits them. Loading makes the client, lays out the form and
 * fetches the first picture. Captcha replies arrive through the callbacks without a task and fill
 * in the picture and its id, which the SMS request must name. The SMS request and the verification
 * share the callbacks with a task and are told apart by tag. A verification that succeeds stores
 * the number in the user defaults and pushes the reset screen.
 */
#include "signin/retrieve_password_view_controller.h"

#include "common/corvane.h"
#include "kit/foundation/user_defaults.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/form_style.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/form_box.h"
#include "signin/phone_code_requests.h"
#include "signin/retrieve_three_view_controller.h"

namespace mw {

namespace {
// The captcha box and the SMS-code box share this width, so the picture and the button to their
// right line up in one column.
constexpr double kShortBoxWidth = 170;
constexpr double kNextHeight = 40;
}  // namespace

RetrievePasswordViewController::~RetrievePasswordViewController() = default;

void RetrievePasswordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The order matters: getPhotoCode() uses the client made here without a null check, and its
    // reply is written into the image view that initView() makes.
    initData();
    initView();
    getPhotoCode();
}

void RetrievePasswordViewController::initData() {
    requestClient = kit::make<NetWorkClient>();
    // The screen owns the client, so the client gets only a weak reference back; a strong one
    // would keep both alive for good.
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RetrievePasswordViewController>());
}

void RetrievePasswordViewController::initView() {
    initContentView();
}

void RetrievePasswordViewController::initContentView() {
    setTitle("手机验证");
    view()->backgroundColor = kPageBackground;
    navigationItem()->setLeftBarButtonItem(leftBarButton("返回"));

    const double width = mainScreenSize().width;
    auto self = sharedAs<RetrievePasswordViewController>();
    const std::weak_ptr<kit::TextFieldDelegate> delegate = self;
    // Right of a short box up to the screen's margin: the picture and the SMS-code button.
    const double besideX = kFormMargin + kShortBoxWidth + 10;
    // What is left between besideX and the right margin. With a margin of 10 on a 320-wide screen,
    // besideX is 10 + 170 + 10 = 190 and this is 120, ending at 310.
    const double besideWidth = width - kFormMargin - besideX;

    auto phoneBox =
        addFormBox(view(), kit::Rect(kFormMargin, kFormMargin, width - 2 * kFormMargin, kFormRowHeight));
    phoneWindow = addFormRow(phoneBox, 0, "iphone", "请输入手机号", delegate);
    phoneWindow->keyboardType = kit::KeyboardType::PhonePad;
    phoneWindow->returnKeyType = kit::ReturnKeyType::Default;

    // Each box takes its top from the bottom edge of the one above, so a changed row height moves
    // the rest of the form with it.
    const double captchaTop = phoneBox->frame().maxY() + kFormMargin;
    auto captchaBox = addFormBox(view(), kit::Rect(kFormMargin, captchaTop, kShortBoxWidth, kFormRowHeight));
    photoCode =
        addFormRow(captchaBox, 0, "Verification_code", "请输入图形验证码", delegate, kFormCaptchaFieldWidth);
    photoImageV =
        UIInitImageView(view(), nullptr, kit::Rect(besideX, captchaTop, besideWidth, kFormRowHeight));
    photoImageV->layer.cornerRadius = 6;
    photoImageV->addGestureRecognizer(
        kit::make<kit::TapGestureRecognizer>(self, &RetrievePasswordViewController::getPhotoCode));

    const double codeTop = captchaBox->frame().maxY() + kFormMargin;
    auto codeBox = addFormBox(view(), kit::Rect(kFormMargin, codeTop, kShortBoxWidth, kFormRowHeight));
    verificationWindow = addFormRow(codeBox, 0, "Verification_code", "请输入短信验证码", delegate);
    verificationBtn =
        kit::make<ButtonLayer>(kit::Rect(besideX, codeTop, besideWidth, kFormRowHeight), "获取验证码");
    verificationBtn->addTarget(self, &RetrievePasswordViewController::verificationClick,
                               kit::ControlEvent::TouchUpInside);
    view()->addSubview(verificationBtn);

    auto next = kit::make<ButtonLayer>(
        kit::Rect(kFormMargin, codeBox->frame().maxY() + kFormMargin, phoneBox->frame().width(), kNextHeight),
        "下一步");
    next->addTarget(self, &RetrievePasswordViewController::signClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(next);
}

void RetrievePasswordViewController::getPhotoCode() {
    requestClient->requestGetPhotoCode(kServicePath, captchaParameters());
}

void RetrievePasswordViewController::verificationClick() {
    const auto outcome =
        codeRequest_.send(*requestClient, phoneWindow->text(), photoCode->text(), photoCodeId, kRequestCode);
    // Without a picture id the tap only fetches a picture; nothing resends the code request, so
    // the user reads the picture and taps again. The other outcomes need no work here: a refusal
    // has shown its banner, and after a send the countdown waits for the reply.
    if (outcome == SmsCodeRequest::Outcome::NeedsPicture) getPhotoCode();
}

void RetrievePasswordViewController::countDown() {
    CodeCountdown::start(verificationBtn);
}

void RetrievePasswordViewController::signClick() {
    // Comes before the checks, so a tap while the gate is closed shows no banner either.
    if (!verificationGate_.isOpen()) return;
    // Checked here as well as for the SMS code, because the field can be edited between the two
    // taps and the request sends what it holds now.
    if (!Corvane::isPhone(phoneWindow->text())) {
        showTextBanner("手机号码格式不正确");
        return;
    }
    if (verificationWindow->text().empty()) {
        showTextBanner("验证码为空");
        return;
    }
    verificationGate_.hold(requestClient->requestGet(kServicePath,
                                                     {{"OPT", "5"},
                                                      {"body", ""},
                                                      {"cellPhone", phoneWindow->text()},
                                                      {"randomCode", verificationWindow->text()}},
                                                     kRequestVerification));
}

void RetrievePasswordViewController::backToSuperView() {
    backClick();
}

void RetrievePasswordViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void RetrievePasswordViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Runs when the screen is popped and also when verified() pushes the next one over it.
    requestClient->cancel();
}

void RetrievePasswordViewController::verified() {
    // Must come before the fields are cleared below, or an empty number would be stored. The reset
    // screen reads this entry when its own button is tapped.
    kit::UserDefaults::standard().setString("phone", phoneWindow->text());
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RetrieveThreeViewController>(), true);
    // This screen stays in the stack under the reset screen, so a user who comes back finds both
    // fields empty.
    verificationWindow->setText("");
    phoneWindow->setText("");
}

void RetrievePasswordViewController::httpResponseSuccess(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Json& reply) {
    // Success here means that a reply arrived, not that the server agreed. A refused code request
    // or verification ends here with the server's message, so neither the countdown nor the next
    // screen starts.
    if (!isSuccess(reply)) {
        showTextBanner(replyMessage(reply));
        return;
    }
    // The tag, not the request sent last, decides what the reply means; a reply without a task or
    // with another tag is ignored.
    if (task && task->hasTag(kRequestVerification)) {
        verified();
    } else if (task && task->hasTag(kRequestCode)) {
        countDown();
    }
}

void RetrievePasswordViewController::httpResponseFailure(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>&,
                                                         const kit::Error&) {
    // A failed code request or verification shows nothing. One whose reply
    // was lost may have sent a text or used the code up: its button stays
    // inert until the screen is opened anew (it has nothing to read back).
}

void RetrievePasswordViewController::networkError() {
    showErrorBanner("无可用网络");
}

void RetrievePasswordViewController::httpResponseSuccess(NetWorkClient&, const kit::Json& reply) {
    // The picture and its id are handed over together, because the SMS request must name the
    // picture the user is looking at.
    adoptCaptchaReply(reply, *photoImageV, photoCodeId);
}

void RetrievePasswordViewController::httpResponseFailure(NetWorkClient&, const kit::Error& error) {
    reportCaptchaFailure(error);
}

bool RetrievePasswordViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw

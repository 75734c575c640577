/*
 * Registers an account by phone number and then signs it in without another tap. The path runs
 * from captcha to SMS code, registration and login; the tag on a reply decides what follows, and
 * the login's reply stores the account and pops back to the opener. Captcha replies arrive through
 * the overloads without a task, the others through those with one. The phone and password are
 * copied when a registration leaves, so later edits to the fields do not reach the sign-in. The
 * page slides up for the lower fields and down again for the upper ones.
 */
#include "signin/registration_view_controller.h"

#include "common/corvane.h"
#include "common/my_string.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/form_style.h"
#include "screen/main_screen.h"
#include "screen/pop_below.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/form_box.h"
#include "signin/login_reply.h"
#include "signin/member_protocol_view_controller.h"
#include "signin/phone_code_requests.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kNarrowBox = 170;
constexpr double kFormSlide = 0.25;
// Where the form rests under the bar, and how high it goes so that the lower
// boxes clear the keyboard.
constexpr double kRestingY = 64;
// From 64 to -64 the page travels 128 points. formIsRaised tells the two positions apart by sign,
// so this one must stay negative and the resting one must not be.
constexpr double kRaisedY = -64;

// The agreement the link opens.
const std::string kRegistrationAgreement = "8";
}  // namespace

RegistrationViewController::~RegistrationViewController() = default;

void RegistrationViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The order matters: getPhotoCode uses the client from initData unchecked, and its reply is
    // written into the image view that initView makes.
    initData();
    initView();
    getPhotoCode();
}

void RegistrationViewController::initData() {
    typeNum_ = kRequestRegistration;
    requestClient = kit::make<NetWorkClient>();
    // The screen owns the client, so the client refers back to it weakly.
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RegistrationViewController>());
}

void RegistrationViewController::initView() {
    // The base screen already listens for the keyboard going away; the
    // override of keyboardWillHide takes that report.
    initContentView();
}

void RegistrationViewController::initContentView() {
    setTitle("注册");
    view()->backgroundColor = kPageBackground;
    // The flag is read only once for the button, so an opener has to set it before the view loads.
    if (isShowBackBtn) navigationItem()->setLeftBarButtonItem(leftBarButton("返回"));

    const double width = mainScreenSize().width;
    const double wide = width - 2 * kFormMargin;
    auto self = sharedAs<RegistrationViewController>();
    auto page = view();
    const std::weak_ptr<kit::TextFieldDelegate> delegate = self;

    auto account = addFormBox(page, kit::Rect(kFormMargin, kFormMargin, wide, 2 * kFormRowHeight));
    // Row 0 draws a line along the top edge of the box, row 1 the line between phone and password.
    for (int row = 0; row < 2; ++row) {
        UIInitView(account, kRuleGrey, kit::Rect(0, row * kFormRowHeight, wide, 1));
    }
    phoneWindow = addFormRow(account, 0, "iphone", "请输入手机号", delegate);
    phoneWindow->keyboardType = kit::KeyboardType::PhonePad;
    phoneWindow->returnKeyType = kit::ReturnKeyType::Default;
    // The same field under a second name: text set through one shows in the other.
    nameWindow = phoneWindow;
    passWindow = addFormRow(account, kFormRowHeight, "password", "请设置密码", delegate);
    passWindow->secureTextEntry = true;

    // The picture and the code button fill what the narrow boxes leave free, with 10 points
    // between. On a page 320 wide that is 140 less two margins.
    const double besideX = kFormMargin + kNarrowBox + 10;
    const double besideWidth = width - kFormMargin - besideX;

    // Each box hangs from the bottom edge of the one above, so a change in height moves everything
    // after it.
    auto captcha = addFormBox(
        page, kit::Rect(kFormMargin, account->frame().maxY() + kFormMargin, kNarrowBox, kFormRowHeight));
    photoCode =
        addFormRow(captcha, 0, "Verification_code", "请输入图形验证码", delegate, kFormCaptchaFieldWidth);
    photoImageV =
        kit::make<kit::ImageView>(kit::Rect(besideX, captcha->frame().y(), besideWidth, kFormRowHeight));
    photoImageV->layer.cornerRadius = 6;
    // The picture has to accept touches for the tap that loads a new one.
    photoImageV->userInteractionEnabled = true;
    photoImageV->addGestureRecognizer(
        kit::make<kit::TapGestureRecognizer>(self, &RegistrationViewController::getPhotoCode));
    page->addSubview(photoImageV);

    auto code = addFormBox(
        page, kit::Rect(kFormMargin, captcha->frame().maxY() + kFormMargin, kNarrowBox, kFormRowHeight));
    verificationPCode = addFormRow(code, 0, "Verification_code", "请输入短信验证码", delegate);
    verifyBtn = kit::make<ButtonLayer>(kit::Rect(besideX, code->frame().y(), besideWidth, kFormRowHeight),
                                       "获取验证码");
    verifyBtn->addTarget(self, &RegistrationViewController::VerifyBtnClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(verifyBtn);

    auto referee =
        addFormBox(page, kit::Rect(kFormMargin, code->frame().maxY() + kFormMargin, wide, kFormRowHeight));
    refereeText = addFormRow(referee, 0, "Recommended_person", "推荐人(非必填)", delegate);

    auto submit = kit::make<ButtonLayer>(
        kit::Rect(kFormMargin, referee->frame().maxY() + kFormMargin, wide, 44), "同意用户协议并创建帐号");
    submit->addTarget(self, &RegistrationViewController::CompleteClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(submit);

    auto agreement = kit::Button::withType(kit::ButtonType::Custom);
    agreement->setFrame(kit::Rect((width - 150) / 2, submit->frame().maxY() + 10, 150, 30));
    agreement->setTitle("用户注册协议", kit::ControlState::Normal);
    agreement->setTitleColor(kLinkGrey, kit::ControlState::Normal);
    agreement->titleLabel()->setFont(kit::Font::systemFont(12));
    agreement->addTarget(self, &RegistrationViewController::getBackClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(agreement);
}

// Runs on load, on a tap on the picture, and when a code is asked for while a picture is still
// needed. The answer comes to the overload without a task, which replaces the picture and
// photoCodeId together.
void RegistrationViewController::getPhotoCode() {
    typeNum_ = kRequestCaptcha;
    requestClient->requestGetPhotoCode(kServicePath, captchaParameters());
}

void RegistrationViewController::httpResponseSuccess(NetWorkClient&, const kit::Json& reply) {
    adoptCaptchaReply(reply, *photoImageV, photoCodeId);
}

void RegistrationViewController::httpResponseFailure(NetWorkClient&, const kit::Error& error) {
    reportCaptchaFailure(error);
}

// The sending is left to codeRequest_, which gets the current phone, captcha text and picture id;
// only its outcome is handled here. The countdown does not start with the tap but with the
// successful reply.
void RegistrationViewController::VerifyBtnClick() {
    switch (codeRequest_.send(*requestClient, phoneWindow->text(), photoCode->text(), photoCodeId,
                              kRequestCode)) {
        case SmsCodeRequest::Outcome::NeedsPicture:
            getPhotoCode();
            break;
        case SmsCodeRequest::Outcome::Sent:
            typeNum_ = kRequestCode;
            break;
        // Neither outcome calls for a further step from this screen.
        case SmsCodeRequest::Outcome::Waiting:
        case SmsCodeRequest::Outcome::Refused:
            break;
    }
}

void RegistrationViewController::countDown() {
    CodeCountdown::start(verifyBtn);
}

void RegistrationViewController::CompleteClick() {
    // One gate holds the registration request and the other the sign-in that follows it, so a tap
    // during either does nothing, not even the checks below.
    if (!registrationGate_.isOpen() || !signInGate_.isOpen()) return;
    typeNum_ = kRequestRegistration;
    const std::string& phone = phoneWindow->text();
    const std::string& password = passWindow->text();
    if (phone.empty()) {
        showTextBanner("手机号码为空");
        return;
    }
    if (!Corvane::isPhone(phone)) {
        showTextBanner("手机号码格式不正确");
        return;
    }
    if (!MyString::isValidPassword(password)) {
        showTextBanner("请输入6-16位字符");
        return;
    }
    // Reached only by a password that passed the check above, so a space gets its own message.
    if (password.find(' ') != std::string::npos) {
        showTextBanner("新密码输入中有空格字符");
        return;
    }
    if (verificationPCode->text().empty()) {
        showTextBanner("验证码为空");
        return;
    }

    ControlAction();
    if (formIsRaised()) moveForm(kRestingY);
    // A referee of nothing but blanks is emptied, so "recommendName" goes out as an empty string
    // and not as spaces.
    if (MyString::isBlank(refereeText->text())) refereeText->setText("");

    // Kept for the sign-in that follows the reply: the fields may be edited while the request is
    // out, and the login must use what was registered.
    registeredPhone_ = phone;
    registeredPassword_ = password;
    // The phone number goes out both as "mobile" and as "userName", which is why the sign-in
    // afterwards can use it as the login name.
    registrationGate_.hold(requestClient->requestGet(kServicePath,
                                                     kit::Parameters{{"OPT", "2"},
                                                                     {"body", ""},
                                                                     {"mobile", phone},
                                                                     {"userName", phone},
                                                                     {"smsCode", verificationPCode->text()},
                                                                     {"password", loginCipherText(password)},
                                                                     {"recommendName", refereeText->text()}},
                                                     kRequestRegistration));
}

void RegistrationViewController::ControlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->endEditing(true);
    }
}

// Puts the registered name and password back into the fields, so the form shows the account being
// signed in, and keeps the name and cipher text for loginSuccess to remember.
void RegistrationViewController::registrationLogin(const std::string& name, const std::string& password) {
    phoneWindow->setText(name);
    passWindow->setText(password);
    typeNum_ = kRequestLogin;
    signedInName_ = name;
    signedInCipherPassword_ = loginCipherText(password);
    signInGate_.hold(requestClient->requestGet(
        kServicePath, loginRequestParameters(signedInName_, signedInCipherPassword_), kRequestLogin));
}

void RegistrationViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // One exit for a refused code, registration or login: the server's text is shown and no later
    // step starts.
    if (!isSuccess(reply)) {
        showTextBanner(replyMessage(reply));
        return;
    }
    // Any successful reply with a phone in the field gets here, the code's included, so a stored
    // default name does not mean that the registration went through.
    if (!phoneWindow->text().empty())
        AppDefaultUtil::sharedInstance()->setDefaultUserName(phoneWindow->text());
    // Without a task there is no tag to tell the kinds apart, so nothing further can follow.
    if (!task) return;
    if (task->hasTag(kRequestCode)) {
        countDown();
    } else if (task->hasTag(kRequestRegistration)) {
        // Registered: no message; the new account signs in straight away.
        const std::string phone = registeredPhone_;
        // Copied before the member is cleared: registrationLogin takes references, and passing the
        // cleared member would sign in with an empty password.
        const std::string password = registeredPassword_;
        registeredPassword_.clear();
        registrationLogin(phone, password);
    } else if (task->hasTag(kRequestLogin)) {
        // The reply is adopted first, because loginSuccess asks for the current user right away.
        adoptLoginReply(reply);
        loginSuccess();
    }
}

void RegistrationViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error& error) {
    // Leaving the screen cancels its request, and that should not look like a network fault.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool RegistrationViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                             const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void RegistrationViewController::networkError() {
    showErrorBanner("无可用网络");
}

void RegistrationViewController::loginSuccess() {
    // Registered and signed in: the screen goes back to its opener.
    registrationGate_.shut();
    // Without a current user the account is not remembered, but the screen still returns to its
    // opener.
    if (auto user = currentUser()) rememberLoginAccount(signedInName_, signedInCipherPassword_, *user);
    // Has to follow the call above, which still needs the cipher text.
    signedInCipherPassword_.clear();
    popToOpener();
}

void RegistrationViewController::popToOpener() {
    // The agreement page may lie over the form when the sign-in comes back.
    popBelow(*this, true);
}

void RegistrationViewController::getBackClick() {
    auto agreement = kit::make<MemberProtocolViewController>();
    agreement->opt = kRegistrationAgreement;
    if (auto navigation = navigationController()) navigation->pushViewController(agreement, true);
}

// Does nothing when the form was opened without its back button.
void RegistrationViewController::backToSuperView() {
    if (isShowBackBtn) backClick();
}

void RegistrationViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void RegistrationViewController::switchAction(kit::Switch& sender) {
    passWindow->secureTextEntry = sender.isOn();
}

void RegistrationViewController::keyboardWillHide(const kit::Notification&) {
    // Moves only a raised page, so closing the keyboard over the upper fields starts no animation.
    if (formIsRaised()) moveForm(kRestingY);
}

// The captcha field is in neither group, so entering it leaves the page where it is: raised when
// coming from the referee field, at rest when coming from the phone.
void RegistrationViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    if (&textField == verificationPCode.get() || &textField == refereeText.get()) {
        moveForm(kRaisedY);
    } else if (&textField == phoneWindow.get() || &textField == passWindow.get()) {
        moveForm(kRestingY);
    }
}

bool RegistrationViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

bool RegistrationViewController::shouldChangeCharactersInRange(kit::TextField&, kit::Range,
                                                               const std::string&) {
    // Every edit is let through; the input is checked when the form is submitted.
    return true;
}

void RegistrationViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Only a screen that really goes cancels its request: the agreement page
    // pushed over the form must not cost the user a sign-in. A registration
    // out goes on either way (its client does not cancel it).
    if (isMovingFromParentViewController() || isBeingDismissed()) requestClient->cancel();
}

// Sets the whole frame, so the page takes the full screen size at its new height, whatever size it
// had before.
void RegistrationViewController::moveForm(double y) {
    const kit::Size screen = mainScreenSize();
    auto page = view();
    kit::animate(kFormSlide,
                 [page, y, screen] { page->setFrame(kit::Rect(0, y, screen.width, screen.height)); });
}

bool RegistrationViewController::formIsRaised() {
    // A page at 64, or still at 0 before its first move, counts as not raised; at -64 it does.
    return view()->frame().y() < 0;
}

}  // namespace mw

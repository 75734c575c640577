/*
 * Runs a password login from a form laid out in code, which opens with the remembered name and an
 * empty password. A login tap copies the name and the enciphered password into members and hands
 * both to the client; the client answers through the delegate methods, which adopt or refuse the
 * reply and lift isLoading_. After a success the tick box decides whether the login is stored or
 * the stored one is emptied, and the screen dismisses itself. Leaving the screen cancels the
 * request.
 */
#include "signin/overdue_login_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/form_style.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "signin/login_reply.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {
// Down the page these give the name field from 80 to 118, the password field from 134 to 172, the
// tick box and the recovery link from 184 to 214, and the login button from 230. Rows are placed
// from the one above, so a changed value also moves what lies below it.
constexpr double kFieldTop = 80;
constexpr double kLoginFieldHeight = 38;
constexpr double kFieldGap = 16;
constexpr double kLineGap = 12;
}  // namespace

OverdueLoginViewController::~OverdueLoginViewController() = default;

void OverdueLoginViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initNavigationBar();
    initContentView();
}

void OverdueLoginViewController::initNavigationBar() {
    dressAccountScreen(*this, "登录");
    // Both bar items share one action and are told apart by tag. It holds the screen weakly,
    // because the screen's own navigation item keeps the buttons and a strong reference would form
    // a cycle.
    std::weak_ptr<OverdueLoginViewController> weak = sharedAs<OverdueLoginViewController>();
    auto act = [weak](kit::BarButtonItem& sender) {
        if (auto screen = weak.lock()) screen->butClick(sender.tag);
    };

    auto close = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    close->tintColor = kit::Color::whiteColor();
    close->tag = kTagClose;
    close->setAction(weak, act);
    navigationItem()->setLeftBarButtonItem(close);

    auto registration = kit::make<kit::BarButtonItem>("注册", kit::BarButtonItemStyle::Done);
    registration->tintColor = kit::Color::whiteColor();
    registration->tag = kTagRegistration;
    registration->setAction(weak, act);
    navigationItem()->setRightBarButtonItem(registration);
}

void OverdueLoginViewController::initContentView() {
    auto page = view();
    const double width = page->bounds().width();
    const auto self = sharedAs<OverdueLoginViewController>();
    const auto settings = AppDefaultUtil::sharedInstance();

    // Behind everything, so a tap on the page outside the form lands on it.
    backgroundControl_ = kit::make<kit::Control>(page->bounds());
    // Only this control is given a mask here; the fields and buttons take their frames once, from
    // the width the page has at load.
    backgroundControl_->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    backgroundControl_->addTarget(self, &OverdueLoginViewController::ControlAction,
                                  kit::ControlEvent::TouchUpInside);
    page->addSubview(backgroundControl_);

    const kit::Rect nameFrame(kFramedFormSide, kFieldTop, width - 2 * kFramedFormSide, kLoginFieldHeight);
    addFieldFrame(*page, nameFrame);
    nameWindow = kit::make<LoginWindowTextField>(nameFrame);
    page->addSubview(nameWindow);
    nameWindow->textWithleftImage("login_icon", std::string("login_arrow_down"), "手机号/邮箱账号/用户名");
    // With no remembered name the field starts empty.
    nameWindow->setText(settings->getDefaultUserName().value_or(""));
    nameWindow->addTarget(self, &OverdueLoginViewController::changeValue, kit::ControlEvent::EditingChanged);
    nameWindow->loginWindowDelegate = std::weak_ptr<LoginWindowDelegate>(self);
    // Read once: the same copy fills the drop-down and is handed to rememberLoginName after a
    // success.
    NameListArr = settings->getDefaultNameList();
    nameWindow->userLists = NameListArr;

    const kit::Rect passFrame(kFramedFormSide, nameFrame.maxY() + kFieldGap, width - 2 * kFramedFormSide,
                              kLoginFieldHeight);
    addFieldFrame(*page, passFrame);
    passWindow = kit::make<LoginWindowTextField>(passFrame);
    passWindow->secureTextEntry = true;
    page->addSubview(passWindow);
    // The remembered password is not put back into the field: with the switch
    // beside it, anyone holding the phone could read it in the clear.
    passWindow->textWithleftImage("login_lock", std::nullopt, "密码");

    rightSwitch = kit::make<kit::Switch>(kit::Rect(width - 80, passFrame.midY() - 16, 30, 32));
    // Must agree with secureTextEntry set above, because switchAction copies the switch's state
    // only when it changes.
    rightSwitch->setOn(true);
    rightSwitch->addTarget(self, &OverdueLoginViewController::switchAction, kit::ControlEvent::ValueChanged);
    page->addSubview(rightSwitch);

    auto forgotten = kit::Button::withType(kit::ButtonType::Custom);
    forgotten->setFrame(kit::Rect(passFrame.maxX() - 70, passFrame.maxY() + kLineGap, 70, 30));
    forgotten->setTitle("找回密码？", kit::ControlState::Normal);
    forgotten->setTitleColor(kit::Color::darkGrayColor(), kit::ControlState::Normal);
    forgotten->titleLabel()->setFont(arialBold(14));
    forgotten->addTarget(self, &OverdueLoginViewController::getBackPassword,
                         kit::ControlEvent::TouchUpInside);
    page->addSubview(forgotten);

    check = kit::make<kit::CheckBox>(kit::Rect(kFramedFormSide, passFrame.maxY() + kLineGap, 150, 30));
    check->setUncheckedImage("checkbox3_unchecked");
    check->setCheckedImage("checkbox3_checked");
    check->setTitle("记住密码");
    check->titleLabel()->textColor = kit::Color::darkGrayColor();
    check->titleLabel()->setFont(kit::Font::boldSystemFont(15));
    // Set before the delegate is attached, so restoring the stored choice cannot come back through
    // didSelectedCheckBox as if the user had ticked it.
    check->setChecked(settings->isRemeberUser());
    check->delegate = std::weak_ptr<kit::CheckBoxDelegate>(self);
    page->addSubview(check);

    auto login = makeGreenLoginButton(
        kit::Rect(kFramedFormSide, check->frame().maxY() + kFieldGap, width - 2 * kFramedFormSide, 35));
    login->addTarget(self, &OverdueLoginViewController::signClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(login);
}

void OverdueLoginViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client exists only after a first login tap, hence the check. Being covered counts as
    // leaving too, so opening registration or password recovery also cancels a login in flight.
    if (requestClient) requestClient->cancel();
}

void OverdueLoginViewController::signClick() {
    ControlAction();
    // Comes after the keyboard has closed: an empty field or a login still out ends the tap here
    // without a message. startRequest sets isLoading_, and the answering callbacks lift it.
    if (nameWindow->text().empty() || passWindow->text().empty() || isLoading_) return;

    // Taken once and used both for the request and for remembering, so what is stored after a
    // success is what was sent.
    sentName_ = nameWindow->text();
    sentCipherPassword_ = loginCipherText(passWindow->text());
    // Made once and reused by later taps. The screen owns the client, so the client gets the
    // screen only as a weak delegate.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<OverdueLoginViewController>());
    }
    requestClient->requestGet(kServicePath, loginRequestParameters(sentName_, sentCipherPassword_),
                              kRequestLogin);
}

void OverdueLoginViewController::butClick(int tag) {
    if (tag == kTagClose) {
        dismissViewController(true, [] {});
    } else if (tag == kTagRegistration) {
        auto registration = kit::make<RegistrationViewController>();
        // Set before the push, because the registration form reads the flag once, while building
        // its view.
        registration->isShowBackBtn = true;
        if (auto navigation = navigationController()) navigation->pushViewController(registration, true);
    }
}

void OverdueLoginViewController::getBackPassword() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RetrievePasswordViewController>(), true);
}

void OverdueLoginViewController::switchAction(kit::Switch& sender) {
    passWindow->secureTextEntry = sender.isOn();
}

void OverdueLoginViewController::changeValue() {
    passWindow->setText("");
}

// The name and password fields are added straight to the view, so looking one level deep finds
// them; a field moved into a container would be passed over.
void OverdueLoginViewController::ControlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->endEditing(true);
    }
}

void OverdueLoginViewController::shiftAccount(const std::string& name) {
    nameWindow->setText(name);
}

// Saved at once, without waiting for a login, so the next form built starts with the same choice.
void OverdueLoginViewController::didSelectedCheckBox(kit::CheckBox&, bool checked) {
    AppDefaultUtil::sharedInstance()->setRemeberUser(checked);
}

void OverdueLoginViewController::startRequest() {
    isLoading_ = true;
}

void OverdueLoginViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // A reply without the login tag is not acted on, but the two lines at the end still run and
    // the screen accepts a new login.
    if (task && task->hasTag(kRequestLogin)) {
        if (isSuccess(reply)) {
            adoptLoginReply(reply);
            loginSuccess();
        } else {
            AppDefaultUtil::sharedInstance()->setDefaultUserNoPassword("");
            showErrorBanner(replyMessage(reply));
        }
    }
    // Cleared only now, because loginSuccess above still reads it to remember the login.
    sentCipherPassword_.clear();
    isLoading_ = false;
}

void OverdueLoginViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error&) {
    // Transport failures, cancellation included, show nothing here.
    sentCipherPassword_.clear();
    isLoading_ = false;
}

void OverdueLoginViewController::networkError() {
    showErrorBanner("无可用网络");
    isLoading_ = false;
}

void OverdueLoginViewController::loginSuccess() {
    // Runs before the tick box is looked at, so it happens for either choice.
    rememberLoginName(NameListArr, sentName_);
    if (check->isChecked()) {
        // Without a current user nothing is remembered here, yet the screen still closes below.
        if (auto user = currentUser()) rememberLoginAccount(sentName_, sentCipherPassword_, *user);
    } else {
        forgetLogin();
    }
    dismissViewController(true, [] {});
}

void OverdueLoginViewController::forgetLogin() {
    auto settings = AppDefaultUtil::sharedInstance();
    // The gesture code is removed for the name that was sent, not for what the field shows now;
    // the settings below are not kept per name.
    settings->removeGesturesPasswordWithAccount(sentName_);
    settings->setDefaultUserName("");
    settings->setDefaultAccount("");
    settings->setDefaultUserPassword("");
    settings->setDefaultHeaderImageUrl("");
    settings->setDefaultUserNoPassword("");
}

}  // namespace mw

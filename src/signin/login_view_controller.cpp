#include "signin/login_view_controller.h"

#include <any>

#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/brand_colors.h"
#include "common/button_layer.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/login_reply.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
const kit::Color kFieldText = kit::Color::rgb(62, 62, 62);
const kit::Color kRowLine = kit::Color::rgb(72, 72, 72);
const kit::Color kLinkTitle = kit::Color::rgb(121, 121, 121);

// The kind of request the screen has not sent yet; a login makes it kRequestLogin.
constexpr int kTypeBuilt = 2;

constexpr double kRowHeight = 50;
constexpr double kLogoTop = 20;
constexpr double kLogoWidth = 259;
constexpr double kLogoHeight = 64;
constexpr double kGap = 20;
}  // namespace

LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    typeNum_ = kTypeBuilt;
    initNavigationBar();
    initView();
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void LoginViewController::initNavigationBar() {
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    setTitle("登录");

    // An empty custom view in place of the base back item: this screen offers
    // no way back other than closing it.
    auto nothing = kit::Button::withType(kit::ButtonType::Custom);
    nothing->setFrame(kit::Rect(0, 0, 0, 0));
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(nothing)));
    if (isHideLeftBtn) navigationItem()->setHidesBackButton(true);

    auto close =
        kit::make<kit::BarButtonItem>(kit::Image::named("Clear_input"), kit::BarButtonItemStyle::Done);
    close->tintColor = kBrandRed;
    close->tag = kTagClose;
    std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
    close->setAction(weak, [weak](kit::BarButtonItem& sender) {
        if (auto screen = weak.lock()) screen->btnClick(sender.tag);
    });
    navigationItem()->setRightBarButtonItem(close);
}

void LoginViewController::initView() {
    const double width = kit::Application::shared().mainScreenSize().width;
    auto self = sharedAs<LoginViewController>();

    auto logo =
        kit::make<kit::ImageView>(kit::Rect((width - kLogoWidth) / 2, kLogoTop, kLogoWidth, kLogoHeight));
    logo->image = kit::Image::named("logo_text");
    view()->addSubview(logo);

    const double containerTop = logo->frame().maxY() + kGap;
    auto container = kit::make<kit::View>(kit::Rect(0, containerTop, width, 2 * kRowHeight));
    container->backgroundColor = kit::Color::clear();
    view()->addSubview(container);
    nameWindow = addRow(container, 0, "Account_name", "Clear_input", kTagClearName, "请输入用户名");
    passWindow = addRow(container, 1, "password", "see", kTagShowPassword, "请输入密码");
    passWindow->secureTextEntry = true;

    auto login =
        kit::make<ButtonLayer>(kit::Rect(15, container->frame().maxY() + kGap, width - 30, 44), "登录");
    login->addTarget(self, &LoginViewController::signClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(login);

    const double linksTop = login->frame().maxY() + 12;
    auto linkButton = [&](const std::string& title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(kit::Rect(x, linksTop, 70, 30));
        button->setTitle(title, kit::ControlState::Normal);
        button->setTitleColor(kLinkTitle, kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::systemFont(14);
        view()->addSubview(button);
        return button;
    };
    auto forgotten = linkButton("忘记密码", 20);
    forgotten->addTarget(self, &LoginViewController::getBackPassword, kit::ControlEvent::TouchUpInside);
    auto registration = linkButton("注册", login->frame().maxX() - 70);
    registration->tag = kTagRegistration;
    std::weak_ptr<LoginViewController> weak = self;
    registration->addAction(
        [weak](kit::Control& sender) {
            if (auto screen = weak.lock()) screen->btnClick(sender.tag);
        },
        kit::ControlEvent::TouchUpInside);

    // Touches on the page, outside the controls, put the keyboard away.
    auto touches = kit::make<kit::TapGestureRecognizer>(self, &LoginViewController::touchesBegan);
    touches->cancelsTouchesInView = false;
    view()->addGestureRecognizer(touches);

    AppDefaultUtil::sharedInstance()->setRemeberUser(true);
}

std::shared_ptr<kit::TextField> LoginViewController::addRow(const std::shared_ptr<kit::View>& container,
                                                            int row, const std::string& icon,
                                                            const std::string& trailingImage, int trailingTag,
                                                            const std::string& placeholder) {
    const double width = container->frame().width();
    const double top = row * kRowHeight;

    auto iconView = kit::make<kit::ImageView>(kit::Rect(23, top + 9, 32, 32));
    iconView->image = kit::Image::named(icon);
    container->addSubview(iconView);

    auto trailing = kit::Button::withType(kit::ButtonType::Custom);
    trailing->setFrame(kit::Rect(width - 45, top + 15, 20, 20));
    trailing->setBackgroundImage(kit::Image::named(trailingImage), kit::ControlState::Normal);
    trailing->tag = trailingTag;
    trailing->addTarget(sharedAs<LoginViewController>(), &LoginViewController::clickTailBtn,
                        kit::ControlEvent::TouchUpInside);
    container->addSubview(trailing);

    auto field =
        kit::make<kit::TextField>(kit::Rect(iconView->frame().maxX() + 15, top, width - 130, kRowHeight));
    field->placeholder = placeholder;
    field->textAlignment = kit::TextAlignment::Left;
    field->textColor = kFieldText;
    field->font = kit::Font::systemFont(16);
    field->keyboardType = kit::KeyboardType::Default;
    field->returnKeyType = kit::ReturnKeyType::Done;
    field->borderStyle = kit::TextBorderStyle::None;
    field->delegate = std::weak_ptr<kit::TextFieldDelegate>(sharedAs<LoginViewController>());
    container->addSubview(field);

    auto line = kit::make<kit::View>(kit::Rect(25, top + 49, width - 50, 1));
    line->backgroundColor = kRowLine;
    container->addSubview(line);
    return field;
}

void LoginViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void LoginViewController::signClick() {
    ControlAction();
    if (nameWindow->text().empty()) {
        showTextBanner("用户名为空");
        nameWindow->becomeFirstResponder();
        return;
    }
    if (passWindow->text().empty()) {
        showTextBanner("密码为空");
        passWindow->becomeFirstResponder();
        return;
    }
    if (isLoading_) return;

    typeNum_ = kRequestLogin;
    // The name goes exactly as typed: surrounding spaces are part of it.
    sentName_ = nameWindow->text();
    sentCipherPassword_ = loginCipherText(passWindow->text());
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<LoginViewController>());
    }
    requestClient->requestGet(kServicePath, loginRequestParameters(sentName_, sentCipherPassword_),
                              kRequestLogin);
}

void LoginViewController::btnClick(int tag) {
    if (tag == kTagClose) {
        dismissViewController(false, [] {});
    } else if (tag == kTagRegistration) {
        auto registration = kit::make<RegistrationViewController>();
        registration->isShowBackBtn = true;
        if (auto navigation = navigationController()) navigation->pushViewController(registration, true);
    }
}

void LoginViewController::getBackPassword() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RetrievePasswordViewController>(), true);
}

void LoginViewController::clickTailBtn(kit::Button& sender) {
    if (sender.tag == kTagClearName) {
        nameWindow->setText("");
    } else if (sender.tag == kTagShowPassword) {
        const bool show = !sender.isSelected();
        passWindow->secureTextEntry = !show;
        sender.setSelected(show);
        sender.setImage(kit::Image::named(show ? "Dont_see" : "see"), kit::ControlState::Normal);
    }
}

void LoginViewController::ControlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->endEditing(true);
    }
}

void LoginViewController::touchesBegan() {
    nameWindow->resignFirstResponder();
    passWindow->resignFirstResponder();
}

void LoginViewController::startRequest() {
    isLoading_ = true;
}

void LoginViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                              const kit::Json& reply) {
    const bool isLogin = task && task->hasTag(kRequestLogin) && typeNum_ == kRequestLogin;
    if (isSuccess(reply)) {
        if (isLogin) {
            adoptLoginReply(reply);
            loginSuccess();
        }
    } else {
        AppDefaultUtil::sharedInstance()->setDefaultUserNoPassword("");
        showTextBanner(replyMessage(reply));
    }
    sentCipherPassword_.clear();
    isLoading_ = false;
}

void LoginViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                              const kit::Error&) {
    // Transport failures, cancellation included, show nothing on this screen.
    sentCipherPassword_.clear();
    isLoading_ = false;
}

void LoginViewController::networkError() {
    showErrorBanner("无可用网络");
    isLoading_ = false;
}

void LoginViewController::loginSuccess() {
    NameListArr = AppDefaultUtil::sharedInstance()->getDefaultNameList();
    auto user = currentUser();
    if (user) {
        rememberLoginName(NameListArr, sentName_);
        rememberLoginAccount(sentName_, sentCipherPassword_, *user);
    }
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<FristGestureLockViewController>(), true);
}

bool LoginViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void LoginViewController::shiftAccount(const std::string& name) {
    nameWindow->setText(name);
}

void LoginViewController::didSelectedCheckBox(kit::CheckBox&, bool checked) {
    AppDefaultUtil::sharedInstance()->setRemeberUser(checked);
}

void LoginViewController::switchAction(kit::Switch& sender) {
    passWindow->secureTextEntry = sender.isOn();
}

void LoginViewController::changeValue() {
    passWindow->setText("");
}

}  // namespace mw

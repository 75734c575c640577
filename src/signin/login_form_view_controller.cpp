/*
 * Lays out the password login and carries one login from the tap to the remembered account.
 * signClick checks the fields, records the name and cipher text and sends the request;
 * httpResponseSuccess adopts the reply and calls loginSuccess, which remembers the recorded login
 * and moves on to the gesture setup, or to the main container when the password could not be kept.
 * isLoading_ spans the request: startRequest raises it, and the success, failure and no-network
 * callbacks lower it. initLoginForm has to run before signClick, since it creates the two text
 * fields.
 */
#include "signin/login_form_view_controller.h"

#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/button_layer.h"
#include "screen/form_style.h"
#include "screen/main_screen.h"
#include "screen/navigator.h"
#include "screen/theme.h"
#include "signin/login_reply.h"
#include "signin/retrieve_password_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {
const kit::Color kRowLine = kit::Color::rgb(72, 72, 72);

constexpr double kLoginRowHeight = 50;
constexpr double kLoginLogoTop = 20;
constexpr double kLogoWidth = 259;
constexpr double kLogoHeight = 64;
constexpr double kLoginGap = 20;
}  // namespace

LoginFormViewController::~LoginFormViewController() = default;

void LoginFormViewController::initLoginBar() {
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        // The bar belongs to the navigation controller, not to this screen, so the red title style
        // is set on something its other screens share.
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    setTitle("登录");

    // An empty custom view in place of the base back item: these screens
    // offer no way back other than closing them.
    auto nothing = kit::Button::withType(kit::ButtonType::Custom);
    nothing->setFrame(kit::Rect(0, 0, 0, 0));
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(nothing)));

    auto close =
        kit::make<kit::BarButtonItem>(kit::Image::named("Clear_input"), kit::BarButtonItemStyle::Done);
    close->tintColor = kBrandRed;
    close->tag = kTagClose;
    // The screen holds the item through its navigation item, and the item holds this action;
    // capturing the screen weakly keeps that from becoming a cycle.
    std::weak_ptr<LoginFormViewController> weak = sharedAs<LoginFormViewController>();
    close->setAction(weak, [weak](kit::BarButtonItem& sender) {
        if (auto screen = weak.lock()) screen->barAction(sender.tag);
    });
    navigationItem()->setRightBarButtonItem(close);
}

void LoginFormViewController::initLoginForm() {
    const double width = mainScreenSize().width;
    auto self = sharedAs<LoginFormViewController>();

    auto logo = kit::make<kit::ImageView>(
        kit::Rect((width - kLogoWidth) / 2, kLoginLogoTop, kLogoWidth, kLogoHeight));
    logo->image = kit::Image::named("logo_text");
    view()->addSubview(logo);

    // Everything below hangs on the logo's frame: it ends at 20 + 64 = 84, so the rows take 104 to
    // 204, the login button 224 to 268, and the two links start at 280.
    const double containerTop = logo->frame().maxY() + kLoginGap;
    auto container = kit::make<kit::View>(kit::Rect(0, containerTop, width, 2 * kLoginRowHeight));
    container->backgroundColor = kit::Color::clear();
    view()->addSubview(container);
    nameWindow = addRow(container, 0, "Account_name", "Clear_input", kTagClearName, "请输入用户名");
    passWindow = addRow(container, 1, "password", "see", kTagShowPassword, "请输入密码");
    // Starts hidden, in step with the unselected "see" button that addRow has just made;
    // clickTailBtn changes both together.
    passWindow->secureTextEntry = true;

    auto login =
        kit::make<ButtonLayer>(kit::Rect(15, container->frame().maxY() + kLoginGap, width - 30, 44), "登录");
    login->addTarget(self, &LoginFormViewController::signClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(login);

    const double linksTop = login->frame().maxY() + 12;
    auto linkButton = [&](const std::string& title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(kit::Rect(x, linksTop, 70, 30));
        button->setTitle(title, kit::ControlState::Normal);
        button->setTitleColor(kLinkGrey, kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::systemFont(14));
        view()->addSubview(button);
        return button;
    };
    auto forgotten = linkButton("忘记密码", 20);
    forgotten->addTarget(self, &LoginFormViewController::getBackPassword, kit::ControlEvent::TouchUpInside);
    // Lines the 70-point button up with the login button's right edge: on a 320-point screen that
    // edge is 305, so the link starts at 235.
    auto registration = linkButton("注册", login->frame().maxX() - 70);
    registration->tag = kTagRegistration;
    std::weak_ptr<LoginFormViewController> weak = self;
    registration->addAction(
        [weak](kit::Control& sender) {
            if (auto screen = weak.lock()) screen->barAction(sender.tag);
        },
        kit::ControlEvent::TouchUpInside);

    // Building the form turns remembering on again, whatever was set before; didSelectedCheckBox
    // is the other place here that sets it.
    AppDefaultUtil::sharedInstance()->setRemeberUser(true);
}

// Builds one 50-point row inside the container and returns its field, which the caller keeps as
// nameWindow or passWindow. The tag decides what the trailing button does, since both rows send it
// to clickTailBtn.
std::shared_ptr<kit::TextField> LoginFormViewController::addRow(const std::shared_ptr<kit::View>& container,
                                                                int row, const std::string& icon,
                                                                const std::string& trailingImage,
                                                                int trailingTag,
                                                                const std::string& placeholder) {
    const double width = container->frame().width();
    const double top = row * kLoginRowHeight;

    auto iconView = kit::make<kit::ImageView>(kit::Rect(23, top + 9, 32, 32));
    iconView->image = kit::Image::named(icon);
    container->addSubview(iconView);

    auto trailing = kit::Button::withType(kit::ButtonType::Custom);
    trailing->setFrame(kit::Rect(width - 45, top + 15, 20, 20));
    trailing->setBackgroundImage(kit::Image::named(trailingImage), kit::ControlState::Normal);
    trailing->tag = trailingTag;
    trailing->addTarget(sharedAs<LoginFormViewController>(), &LoginFormViewController::clickTailBtn,
                        kit::ControlEvent::TouchUpInside);
    container->addSubview(trailing);

    // The field starts at 23 + 32 + 15 = 70 and is width - 130 wide, so it ends at width - 60, 15
    // points short of the trailing button at width - 45.
    auto field = kit::make<kit::TextField>(
        kit::Rect(iconView->frame().maxX() + 15, top, width - 130, kLoginRowHeight));
    field->placeholder = placeholder;
    field->textAlignment = kit::TextAlignment::Left;
    field->textColor = kFormText;
    field->font = kit::Font::systemFont(16);
    field->keyboardType = kit::KeyboardType::Default;
    field->returnKeyType = kit::ReturnKeyType::Done;
    field->borderStyle = kit::TextBorderStyle::None;
    field->delegate = std::weak_ptr<kit::TextFieldDelegate>(sharedAs<LoginFormViewController>());
    container->addSubview(field);

    // The line fills the last point of the row, 49 to 50, so the next row begins right under it.
    auto line = kit::make<kit::View>(kit::Rect(25, top + 49, width - 50, 1));
    line->backgroundColor = kRowLine;
    container->addSubview(line);
    return field;
}

void LoginFormViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Only a form that goes gives its login up. Registration and recovery are
    // pushed over it and must not cost the user the login under way: its
    // answer logs them in wherever they are.
    if (requestClient && (isMovingFromParentViewController() || isBeingDismissed())) requestClient->cancel();
}

void LoginFormViewController::signClick() {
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
    // This hook runs on a tap that passes the checks even while a login is in flight;
    // loginWillBeSent runs only when a request really follows.
    loginChecksPassed();
    // A second tap must stop before the sent values are overwritten: loginSuccess remembers them
    // as the login the server accepted, so they have to match the request in flight.
    if (isLoading_) return;

    loginWillBeSent();
    // The name goes exactly as typed: surrounding spaces are part of it.
    sentName_ = nameWindow->text();
    // The field's text is turned into cipher text once, and the same value is both sent and later
    // remembered, so the two cannot differ.
    sentCipherPassword_ = loginCipherText(passWindow->text());
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<LoginFormViewController>());
    }
    // The tag comes back with the task, and httpResponseSuccess adopts a reply only when it finds
    // the tag there.
    requestClient->requestGet(kServicePath, loginRequestParameters(sentName_, sentCipherPassword_),
                              kRequestLogin);
}

void LoginFormViewController::getBackPassword() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RetrievePasswordViewController>(), true);
}

void LoginFormViewController::clickTailBtn(kit::Button& sender) {
    if (sender.tag == kTagClearName) {
        nameWindow->setText("");
    } else if (sender.tag == kTagShowPassword) {
        // Selected means the password is visible. The first tap finds the button unselected, so
        // show is true, the text becomes readable and the image changes to "Dont_see"; the next
        // tap reverses all three.
        const bool show = !sender.isSelected();
        passWindow->secureTextEntry = !show;
        sender.setSelected(show);
        sender.setImage(kit::Image::named(show ? "Dont_see" : "see"), kit::ControlState::Normal);
    }
}

void LoginFormViewController::ControlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->endEditing(true);
    }
}

void LoginFormViewController::startRequest() {
    isLoading_ = true;
}

void LoginFormViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    // A successful reply without a task, with another tag, or turned down by the subclass is
    // dropped without changing the user; the clean-up at the end still runs for it.
    const bool isLogin = task && task->hasTag(kRequestLogin) && acceptsLoginReply();
    if (isSuccess(reply)) {
        if (isLogin) {
            // Adoption comes first because loginSuccess reads currentUser() to remember the
            // account.
            adoptLoginReply(reply);
            loginSuccess();
        }
    } else {
        loginRefused(replyMessage(reply));
    }
    // Cleared only now, as loginSuccess above still needs the cipher text for
    // rememberLoginAccount.
    sentCipherPassword_.clear();
    isLoading_ = false;
}

void LoginFormViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                  const kit::Error&) {
    // Transport failures, cancellation included, show nothing on these screens.
    sentCipherPassword_.clear();
    // Without this the guard in signClick would turn away every later attempt.
    isLoading_ = false;
}

void LoginFormViewController::networkError() {
    showErrorBanner("无可用网络");
    isLoading_ = false;
}

void LoginFormViewController::loginSuccess() {
    // Read before rememberLoginName runs, so that the new name is added to the list as stored.
    NameListArr = AppDefaultUtil::sharedInstance()->getDefaultNameList();
    // Stays true when there is no current user: nothing is remembered then, and the gesture setup
    // follows without the alert.
    bool kept = true;
    if (auto user = currentUser()) {
        rememberLoginName(NameListArr, sentName_);
        kept = rememberLoginAccount(sentName_, sentCipherPassword_, *user);
    }
    if (!kept) {
        // A gesture code unlocks only with the password kept: the setup would
        // keep nothing that works. The person is told, and goes on logged in.
        kit::make<kit::AlertView>(kPasswordNotKeptTitle, kPasswordNotKept,
                                  std::weak_ptr<kit::AlertViewDelegate>(), "确定")
            ->show();
        showMainContainer(*this);
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(gestureSetup(), true);
}

bool LoginFormViewController::textFieldShouldReturn(kit::TextField& textField) {
    // Done closes the keyboard and does not send the login; that is left to the login button.
    textField.resignFirstResponder();
    return true;
}

void LoginFormViewController::shiftAccount(const std::string& name) {
    nameWindow->setText(name);
}

void LoginFormViewController::didSelectedCheckBox(kit::CheckBox&, bool checked) {
    AppDefaultUtil::sharedInstance()->setRemeberUser(checked);
}

void LoginFormViewController::switchAction(kit::Switch& sender) {
    // On hides the password, the opposite sense to the trailing button, where selected shows it.
    passWindow->secureTextEntry = sender.isOn();
}

void LoginFormViewController::changeValue() {
    passWindow->setText("");
}

}  // namespace mw

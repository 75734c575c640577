/*
 * Compares a typed login name and password with the login remembered on the device. Once the bar
 * and form are laid out, a tap on the login button takes both texts and asks AppDefaultUtil for
 * the kept password; its callback runs matchesRememberedLogin and hands the verdict to checked.
 * That step either shows an error banner or pushes the gesture change. Both pages reached from
 * here are pushed, so the screen has to sit in a navigation controller, while its own close item
 * dismisses it.
 */
#include "signin/verify_password_view_controller.h"

#include "common/encrypt_des.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/banners.h"
#include "screen/form_style.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "signin/change_gestures_password_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
// Shared by both field frames and the login button. The name frame runs from 80 to 115 and the
// password frame starts at 130, so a larger height eats into a gap of 15.
constexpr double kCheckFieldHeight = 35;
}  // namespace

VerifyPasswordViewController::~VerifyPasswordViewController() = default;

void VerifyPasswordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initNavigationBar();
    initContentView();
}

void VerifyPasswordViewController::initNavigationBar() {
    dressAccountScreen(*this, "验证密码");
    auto close = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    close->tintColor = kit::Color::whiteColor();
    close->tag = kTagClose;
    // The screen holds the item through its navigation item, so the action keeps only a weak
    // pointer; a strong one would close an ownership cycle.
    std::weak_ptr<VerifyPasswordViewController> weak = sharedAs<VerifyPasswordViewController>();
    close->setAction(weak, [weak](kit::BarButtonItem& sender) {
        if (auto screen = weak.lock()) screen->butClick(sender.tag);
    });
    navigationItem()->setLeftBarButtonItem(close);
}

void VerifyPasswordViewController::initContentView() {
    auto page = view();
    const double width = page->bounds().width();
    const auto self = sharedAs<VerifyPasswordViewController>();

    // Behind everything, so a tap on the page outside the form lands on it.
    backgroundControl_ = kit::make<kit::Control>(page->bounds());
    // The frame is taken from the page's bounds at load time; the flexible sizes let the control
    // go on covering the page when those bounds change.
    backgroundControl_->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    backgroundControl_->addTarget(self, &VerifyPasswordViewController::ControlAction,
                                  kit::ControlEvent::TouchUpInside);
    page->addSubview(backgroundControl_);

    // Neither field is filled in: the point is to type the login again. The
    // name field has no names to offer.
    const kit::Rect nameFrame(kFramedFormSide, 80, width - 2 * kFramedFormSide, kCheckFieldHeight);
    addFieldFrame(*page, nameFrame);
    nameWindow = kit::make<LoginWindowTextField>(nameFrame);
    page->addSubview(nameWindow);
    nameWindow->textWithleftImage("login_icon", std::string("login_arrow_down"), "手机号/邮箱账号/用户名");

    const kit::Rect passFrame(kFramedFormSide, 130, width - 2 * kFramedFormSide, kCheckFieldHeight);
    addFieldFrame(*page, passFrame);
    passWindow = kit::make<LoginWindowTextField>(passFrame);
    passWindow->secureTextEntry = true;
    page->addSubview(passWindow);
    passWindow->textWithleftImage("login_lock", std::nullopt, "密码");

    // Lies over the right end of the password frame (its top, 132, falls within 130 to 165) and is
    // added after the field, so that it stays on top and can be tapped.
    rightSwitch = kit::make<kit::Switch>(kit::Rect(width - 80, 132, 30, 24));
    // Must agree with the secure entry set on passWindow above, because switchAction copies the
    // state only when the value changes.
    rightSwitch->setOn(true);
    rightSwitch->addTarget(self, &VerifyPasswordViewController::switchAction,
                           kit::ControlEvent::ValueChanged);
    page->addSubview(rightSwitch);

    auto login =
        makeGreenLoginButton(kit::Rect(kFramedFormSide, 180, width - 2 * kFramedFormSide, kCheckFieldHeight));
    login->addTarget(self, &VerifyPasswordViewController::signClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(login);
    // Kept as a member because signClick disables the button and checked enables it again.
    loginButton_ = login;

    auto forgotten = kit::Button::withType(kit::ButtonType::Custom);
    forgotten->setFrame(kit::Rect(kFramedFormSide, 220, 80, 30));
    forgotten->setTitle("找回密码？", kit::ControlState::Normal);
    forgotten->setTitleColor(kit::Color::darkGrayColor(), kit::ControlState::Normal);
    forgotten->titleLabel()->setFont(arialBold(14));
    forgotten->addTarget(self, &VerifyPasswordViewController::getBackClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(forgotten);
}

// Static, so it reads no field of the screen: what was typed comes in as arguments, and editing
// during the read cannot change the verdict.
bool VerifyPasswordViewController::matchesRememberedLogin(const std::string& name,
                                                          const std::string& password,
                                                          const std::optional<std::string>& keptPassword) {
    const auto settings = AppDefaultUtil::sharedInstance();
    const std::string rememberedName = settings->getDefaultUserName().value_or("");
    // The kept text is deciphered, not the typed one enciphered, so the comparison below is
    // between plain texts.
    const std::string rememberedPassword = encryptDES::decrypt3DES(keptPassword.value_or(""), cipherKey());
    // A login that was forgotten leaves empty texts behind (and a damaged
    // password deciphers to one): empty fields must not pass for it.
    if (rememberedName.empty() || rememberedPassword.empty()) return false;
    // An exact match of both: case and blanks count, so "Ann" does not pass for "ann".
    return name == rememberedName && password == rememberedPassword;
}

void VerifyPasswordViewController::signClick() {
    // The remembered password is in the secure store, read off the main loop;
    // the button waits for it, and what was typed when it was tapped is checked.
    loginButton_->setEnabled(false);
    // The screen may be closed before the store answers; the weak pointer then fails to lock and
    // the answer is dropped.
    const std::weak_ptr<VerifyPasswordViewController> weak = sharedAs<VerifyPasswordViewController>();
    AppDefaultUtil::sharedInstance()->readDefaultUserPassword(
        [weak, name = nameWindow->text(),
         password = passWindow->text()](const std::optional<std::string>& kept) {
            if (const auto screen = weak.lock())
                screen->checked(matchesRememberedLogin(name, password, kept));
        });
}

void VerifyPasswordViewController::checked(bool matched) {
    // Comes before the verdict is looked at, so the button works again after a mismatch and also
    // when the user returns from the gesture page.
    loginButton_->setEnabled(true);
    if (!matched) {
        showErrorBanner("用户名或密码错误");
        return;
    }
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<ChangeGesturesPasswordViewController>(), true);
}

void VerifyPasswordViewController::butClick(int tag) {
    if (tag == kTagClose) dismissViewController(true, [] {});
}

void VerifyPasswordViewController::getBackClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RetrievePasswordViewController>(), true);
}

void VerifyPasswordViewController::switchAction(kit::Switch& sender) {
    // On means hidden, so the switch's state is the secure flag itself, with no inversion.
    passWindow->secureTextEntry = sender.isOn();
}

void VerifyPasswordViewController::ControlAction() {
    // Either field may be the one being edited, so both are told and nothing has to track the
    // focus.
    nameWindow->endEditing(true);
    passWindow->endEditing(true);
}

}  // namespace mw

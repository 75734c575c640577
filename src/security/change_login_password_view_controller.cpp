/*
 * Lets a user change the login password, confirmed by a code sent to the account's safe phone.
 * Loading builds the form and asks for that phone; the code button then sends the code to it, and
 * the submit button checks the form and sends the change. All three requests share one client and
 * are told apart by tag in httpResponseSuccess. Two gates, one for the code and one for the
 * change, decide whether a tap on their button does anything. After a successful change the stored
 * login is wiped and the login screen opens.
 */
#include "security/change_login_password_view_controller.h"

#include "common/encrypt_des.h"
#include "common/my_string.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/parameters.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/form_style.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/login_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kFieldHeight = 40;
constexpr int kPasswordFields = 3;
// Below this screen height the keyboard would cover the lower fields.
constexpr double kShortScreenHeight = 568;
// The page's y in its normal place; its negative, -64, is the raised place, so a y below 0 tells
// the other methods that the page is raised.
constexpr double kRestingTop = 64;
constexpr double kMoveDuration = 0.25;

std::shared_ptr<kit::View> addPasswordBox(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame) {
    auto box = UIInitViewWithBorder(parent, kit::Color::clear(), kFormBorder, frame, 1, 5);
    box->clipsToBounds = true;
    return box;
}

// The icon and the short separator at the left of a one-row box.
void addBoxIcon(const std::shared_ptr<kit::View>& box, const std::string& icon) {
    auto iconView = kit::make<kit::ImageView>(kit::Rect(6, 4, 32, 32));
    iconView->image = kit::Image::named(icon);
    box->addSubview(iconView);
    UIInitView(box, kRuleGrey, kit::Rect(44, 7, 1, 25));
}
}  // namespace

ChangeLoginPasswordViewController::~ChangeLoginPasswordViewController() = default;

void ChangeLoginPasswordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The form comes first: the reply to the phone request writes into phoneLabel, which initView
    // makes.
    initView();
    requestSafePhoneData();
}

void ChangeLoginPasswordViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Drops whatever is still on its way: the phone, code or change request. A setSuccess already
    // scheduled is not affected.
    if (requestClient) requestClient->cancel();
}

void ChangeLoginPasswordViewController::initView() {
    setTitle("修改登录密码");
    view()->backgroundColor = kPageBackground;
    // In the order of the fields array below; the loop pairs them by index.
    arr = {"请输入当前密码", "请输入新密码", "请输入确认密码"};
    // The base screen already listens for the keyboard going away; the
    // override of keyboardWillHide takes that report.

    auto self = sharedAs<ChangeLoginPasswordViewController>();
    // The screen holds the fields, so they get it weakly; a strong link would keep both alive.
    const std::weak_ptr<kit::TextFieldDelegate> delegate = self;
    const double width = mainScreenSize().width;

    auto passwordBox = addPasswordBox(
        view(), kit::Rect(kFormMargin, kFormMargin, width - 2 * kFormMargin, kFieldHeight * kPasswordFields));
    const double boxWidth = passwordBox->frame().width();
    // Addresses of the members, so that the loop can fill oldPass, nPassWord and
    // verificationPassword themselves. The order must match arr and the array in clearInput.
    std::shared_ptr<kit::TextField>* fields[] = {&oldPass, &nPassWord, &verificationPassword};
    for (int i = 0; i < kPasswordFields; ++i) {
        // Rows are stacked 40 pt apart, at 0, 40 and 80, which fills the box's height of 3 x 40.
        const double top = kFieldHeight * i;
        UIInitView(passwordBox, kRuleGrey, kit::Rect(10, top, boxWidth - 20, 1));
        // Starts at 15 and ends at boxWidth - 30, exactly where the show button begins, so the two
        // do not overlap.
        auto field = kit::make<kit::TextField>(kit::Rect(15, top, boxWidth - 45, kFieldHeight));
        field->textAlignment = kit::TextAlignment::Left;
        field->font = kit::Font::systemFont(14);
        field->textColor = kTitleText;
        field->placeholder = arr[static_cast<std::size_t>(i)];
        field->secureTextEntry = true;
        field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
        field->keyboardType = kit::KeyboardType::Default;
        field->returnKeyType = kit::ReturnKeyType::Done;
        field->delegate = delegate;
        passwordBox->addSubview(field);
        *fields[i] = field;

        auto show = kit::Button::withType(kit::ButtonType::Custom);
        show->setFrame(kit::Rect(boxWidth - 30, top + 10, 20, 20));
        show->setImage(kit::Image::named("see"), kit::ControlState::Normal);
        // The tag carries the row: clearInput takes kShowPasswordTag off again to find the field.
        show->tag = kShowPasswordTag + i;
        show->addTarget(self, &ChangeLoginPasswordViewController::clearInput,
                        kit::ControlEvent::TouchUpInside);
        passwordBox->addSubview(show);
    }

    UIInitLabel(
        kit::Rect(30, 140, width - 60, 14),
        LabelLook{.font = kit::Font::systemFont(12), .textColor = kLinkGrey, .background = std::nullopt},
        "请输入6-16位，由数字或字母组成的密码", view().get());

    auto phoneBox =
        addPasswordBox(view(), kit::Rect(kFormMargin, 164, width - 2 * kFormMargin, kFieldHeight));
    addBoxIcon(phoneBox, "iphone");
    phoneLabel = UIInitLabel(
        kit::Rect(55, 0, 120, kFieldHeight),
        LabelLook{.font = kit::Font::systemFont(14), .textColor = kTitleText, .background = std::nullopt},
        std::nullopt, phoneBox.get());

    // The phone box above ends at 164 + 40 = 204, which leaves 15 pt between the two boxes.
    auto codeBox = addPasswordBox(view(), kit::Rect(kFormMargin, 219, kFormCodeBoxWidth, kFieldHeight));
    addBoxIcon(codeBox, "Verification_code");
    verificationPCode = kit::make<kit::TextField>(kit::Rect(55, 0, 120, kFieldHeight));
    verificationPCode->textAlignment = kit::TextAlignment::Left;
    verificationPCode->font = kit::Font::systemFont(14);
    verificationPCode->textColor = kTitleText;
    verificationPCode->placeholder = "请输入短信验证码";
    verificationPCode->keyboardType = kit::KeyboardType::PhonePad;
    verificationPCode->delegate = delegate;
    codeBox->addSubview(verificationPCode);

    // Level with the code box. On a 320-pt screen the width is 110, so the button ends at 305, 15
    // pt short of the edge.
    verifyBtn = kit::make<ButtonLayer>(kit::Rect(195, 219, width - 210, kFieldHeight), "获取验证码");
    verifyBtn->addTarget(self, &ChangeLoginPasswordViewController::VerifyBtnClick,
                         kit::ControlEvent::TouchUpInside);
    view()->addSubview(verifyBtn);

    submitBtn = kit::make<ButtonLayer>(kit::Rect(kFormMargin, 279, width - 2 * kFormMargin, 44), "修改");
    submitBtn->addTarget(self, &ChangeLoginPasswordViewController::NextBtnClick,
                         kit::ControlEvent::TouchUpInside);
    view()->addSubview(submitBtn);
}

// ---- Requests

std::shared_ptr<kit::DataTask> ChangeLoginPasswordViewController::send(kit::Parameters parameters, int tag) {
    // Made on the first request and kept, so that one cancel in viewWillDisappear reaches every
    // request of the screen.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ChangeLoginPasswordViewController>());
    }
    // The task is handed back so that the code and change requests can be given to their gates;
    // the phone request ignores it.
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void ChangeLoginPasswordViewController::requestSafePhoneData() {
    const auto user = currentUser();
    // Without a user there is no id to ask with, so the log-in-again prompt takes the place of the
    // request and the phone stays unknown.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ChangeLoginPasswordViewController>());
        return;
    }
    send({{"OPT", "111"}, {"body", ""}, {"id", user->userId.value_or("")}}, kRequestSafePhone);
}

void ChangeLoginPasswordViewController::VerifyBtnClick() {
    // A closed gate swallows the tap without a banner, before any other check.
    if (!codeGate_.isOpen()) return;
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ChangeLoginPasswordViewController>());
        return;
    }
    // safePhone is empty until the phone reply has come, so a tap before that ends here too, as
    // does a number that isMobileNumber turns down. Neither starts the countdown.
    if (!safePhone || !MyString::isMobileNumber(safePhone->phone)) {
        showTextBanner("手机号码为空");
        return;
    }
    // The countdown runs on whatever the code request does.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ShowFirst, shared_from_this());
    codeGate_.hold(send({{"OPT", "4"}, {"body", ""}, {"cellPhone", safePhone->phone}}, kRequestCode));
}

// Answers the text of the first rule that is broken, or nothing when the form may go. The order
// decides what the user is told: a new password with an empty confirmation is reported as a
// mismatch, and the length and character rules are looked at only once both copies agree.
std::optional<std::string> ChangeLoginPasswordViewController::formRefusal() const {
    const std::string& password = nPassWord->text();
    if (oldPass->text().empty()) return "请输入旧密码";
    if (password.empty()) return "请输入新密码";
    if (password != verificationPassword->text()) return "新密码输入不一致";
    if (!MyString::isValidPassword(password)) return "请输入6-16位字符";
    // Reached only by passwords that isValidPassword has accepted, so this text shows just for one
    // that passes there and still holds a space.
    if (password.find(' ') != std::string::npos) return "新密码输入中有空格字符";
    if (verificationPCode->text().empty()) return "请输入验证码";
    return std::nullopt;
}

void ChangeLoginPasswordViewController::NextBtnClick() {
    // While the gate is closed a second tap neither sends another change nor shows a refusal.
    if (!changeGate_.isOpen()) return;
    if (const auto refusal = formRefusal()) {
        showTextBanner(*refusal);
        return;
    }
    // The page may still be raised for the code field; it is brought back down before the request
    // goes out.
    if (view()->frame().y() < 0) movePage(kRestingTop);
    requestData();
}

void ChangeLoginPasswordViewController::requestData() {
    // The form check does not look at the user, so a missing one is caught here, before anything
    // is encrypted or the gate takes a task.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ChangeLoginPasswordViewController>());
        return;
    }
    const std::string key = cipherKey();
    // Empty text is sent as empty text and not as its cipher. The key is captured by reference,
    // which holds because the lambda is used only within this method.
    const auto cipher = [&key](const std::string& text) {
        return text.empty() ? std::string() : encryptDES::encrypt3DES(text, key);
    };
    // The second copy of the new password stays on the phone.
    changeGate_.hold(send({{"OPT", "105"},
                           {"body", ""},
                           {"oldloginpwd", cipher(oldPass->text())},
                           {"newloginpwd", cipher(nPassWord->text())},
                           {"id", user->userId.value_or("")},
                           {"cellPhone", safePhone ? safePhone->phone : std::string()},
                           {"randomCode", verificationPCode->text()}},
                          kRequestChange));
}

// ---- The form

void ChangeLoginPasswordViewController::clearInput(kit::Control& sender) {
    // The handler is given a plain control; anything but a button has no selected state or image
    // to switch and is ignored.
    auto* button = dynamic_cast<kit::Button*>(&sender);
    if (!button) return;
    std::shared_ptr<kit::TextField> fields[] = {oldPass, nPassWord, verificationPassword};
    // Turns the tag back into a row: kShowPasswordTag + 1 gives 1, the new password. The range
    // check keeps a foreign tag from reading past the array.
    const int index = button->tag - kShowPasswordTag;
    if (index < 0 || index >= kPasswordFields) return;
    const auto& field = fields[index];
    // Selected means the password is readable. Each tap flips the state, and the image and
    // secureTextEntry follow from it; the text itself is not changed.
    const bool show = !button->isSelected();
    button->setSelected(show);
    button->setImage(kit::Image::named(show ? "Dont_see" : "see"), kit::ControlState::Normal);
    field->secureTextEntry = !show;
}

void ChangeLoginPasswordViewController::movePage(double y) {
    const kit::Size screen = mainScreenSize();
    // Held weakly, so the animation block does not keep the page alive; if the page is gone,
    // nothing moves.
    std::weak_ptr<kit::View> page = view();
    kit::animate(kMoveDuration, [page, y, screen] {
        // Sets the whole frame: x goes to 0 and the size to that of the screen, whatever they were
        // before.
        if (auto shown = page.lock()) shown->setFrame(kit::Rect(0, y, screen.width, screen.height));
    });
}

void ChangeLoginPasswordViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // At a height of 568 or more the page never moves. At 480 the code field takes it to y -64,
    // and any other field takes it to 64, which also lowers a page raised before.
    if (mainScreenSize().height >= kShortScreenHeight) return;
    movePage(&textField == verificationPCode.get() ? -kRestingTop : kRestingTop);
}

void ChangeLoginPasswordViewController::keyboardWillHide(const kit::Notification&) {
    // Only a raised page is lowered; one in its normal place is left alone, with no animation.
    if (view()->frame().y() < 0) movePage(kRestingTop);
}

bool ChangeLoginPasswordViewController::textFieldShouldReturn(kit::TextField& textField) {
    // Giving up the focus is what sends the keyboard away, which in turn leads to
    // keyboardWillHide.
    textField.resignFirstResponder();
    return true;
}

// ---- Replies

void ChangeLoginPasswordViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    // Without its task a reply cannot be matched to a request, so it is dropped, error text
    // included.
    if (!task) return;
    // Checked ahead of the tags, so a refusal of any of the three requests shows the server's
    // message and changes neither the phone nor the stored login.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task->hasTag(kRequestSafePhone)) {
        // Kept as well as shown: VerifyBtnClick sends the code to this number and requestData
        // names it in the change.
        safePhone = SafePhone::fromReply(reply);
        phoneLabel->setText(safePhone->phone);
    } else if (task->hasTag(kRequestChange)) {
        showSuccessBanner(replyMessage(reply));
        // The old password no longer holds, and the login screen is coming.
        changeGate_.shut();
        // The clean-up runs even when the screen was left meanwhile.
        auto self = sharedAs<ChangeLoginPasswordViewController>();
        kit::dispatchAfter(kSuccessDelay, [self] { self->setSuccess(); });
    }
    // A code sent shows nothing: the countdown already runs.
}

void ChangeLoginPasswordViewController::httpResponseFailure(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>&,
                                                            const kit::Error&) {
    // A transport failure shows nothing. A code or change whose reply was lost
    // may have been acted on: its button stays inert until the screen is
    // opened anew (no load here reads either back).
}

void ChangeLoginPasswordViewController::networkError() {
    showErrorBanner("无可用网络");
}

void ChangeLoginPasswordViewController::setSuccess() {
    const auto defaults = AppDefaultUtil::sharedInstance();
    // Has to come before the names are blanked: the gesture password is filed under the default
    // user name, which the next line empties.
    defaults->removeGesturesPasswordWithAccount(defaults->getDefaultUserName());
    defaults->setDefaultUserName(std::string());
    defaults->setDefaultAccount(std::string());
    defaults->setDefaultUserPassword(std::string());
    defaults->setDefaultHeaderImageUrl(std::string());
    defaults->setDefaultUserNoPassword(std::string());
    auto login = kit::make<LoginViewController>();
    // Set before the push. With the left button hidden, the login screen does not offer the way
    // back to this form.
    login->isHideLeftBtn = true;
    // The stored login is already wiped by now, so without a navigation controller the clean-up
    // still holds and only the login screen fails to appear.
    if (auto navigation = navigationController()) navigation->pushViewController(login, true);
}

}  // namespace mw

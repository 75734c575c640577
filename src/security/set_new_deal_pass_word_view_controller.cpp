/*
 * Runs the deal-password form in two modes, chosen once from ispayPasswordStatus when the views
 * are built. Loading builds the form and then asks for the safe phone; its reply enables the code
 * button, and the submit button sends the encrypted password together with the typed code. The
 * requests share one client, and the tag on each task tells httpResponseSuccess which step was
 * answered. Two gates are asked before a code request and a submission, so that neither is
 * repeated while its predecessor is under way. The password fields change their meaning with the
 * mode, so comparisons go through repeatField.
 */
#include "security/set_new_deal_pass_word_view_controller.h"

#include "common/encrypt_des.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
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

namespace {
// Row i has its box at 75 + 50 * i, so the boxes start at 75, 125 and 175. The password fields are
// placed by hand 6 points lower, at 81, 131 and 181, and must move along when these values change.
constexpr double kRowTop = 75;
constexpr double kFieldRowStep = 50;
}  // namespace

SetNewDealPassWordViewController::~SetNewDealPassWordViewController() = default;

void SetNewDealPassWordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The views come first because the safe-phone reply writes to phoneLabel and verifyBtn.
    initView();
    requestSafePhone();
}

void SetNewDealPassWordViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Dressed again at each appearance, since the bar is shared and a screen shown in between may
    // have left its own look on it.
    dressSecurityBar(*this, title());
}

void SetNewDealPassWordViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made by the first send, so it is still null when no request went out, for
    // instance without a user.
    if (requestClient) requestClient->cancel();
}

void SetNewDealPassWordViewController::initView() {
    // Must run before changeMode() is asked, as that reads isType. ispayPasswordStatus has to keep
    // its value from here on: the layout follows isType, but sureBtnClick picks the operation by
    // the flag itself.
    isType = ispayPasswordStatus ? 1 : 2;
    const bool change = changeMode();
    auto self = sharedAs<SetNewDealPassWordViewController>();
    dressSecurityBar(*this, change ? "重置交易密码" : "设置交易密码");
    navigationItem()->setLeftBarButtonItem(
        securityBackItem(self, &SetNewDealPassWordViewController::backClick));

    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    addPageControl(*page)->addTarget(self, &SetNewDealPassWordViewController::ControlAction,
                                     kit::ControlEvent::TouchUpInside);

    const std::vector<std::string> captions =
        change ? std::vector<std::string>{"旧密码  |", "新密码  |", "确认新密码 |"}
               : std::vector<std::string>{"新密码  |", "验证密码 |"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto box = kit::make<kit::View>(
            kit::Rect(20, kRowTop + kFieldRowStep * static_cast<double>(i), width - 40, 40));
        box->backgroundColor = kit::Color::whiteColor();
        box->layer.cornerRadius = 6;
        box->layer.borderWidth = 1;
        box->layer.borderColor = kit::Color::lightGrayColor();
        page->addSubview(box);
        // The third caption has the longest text and gets 80 points: counted from the box at x 20
        // it ends at 20 + 2 + 80 = 102, just before its field at 105.
        const double captionWidth = change ? (i == 2 ? 80 : 75) : 70;
        auto caption = UIInitLabel(kit::Rect(2, 2, captionWidth, 36),
                                   formLabelLook(kit::Font::systemFont(14), kit::Color::lightGrayColor()),
                                   captions[i], box.get());
        caption->textAlignment = kit::TextAlignment::Center;
    }

    // Held weakly because the screen owns the fields; a strong reference back would keep both
    // alive.
    const std::weak_ptr<kit::TextFieldDelegate> delegate = self;
    const auto passwordField = [&](const kit::Rect& frame) {
        auto field = kit::make<kit::TextField>(frame);
        field->secureTextEntry = true;
        field->font = kit::Font::boldSystemFont(15);
        field->backgroundColor = kit::Color::whiteColor();
        return field;
    };
    // The fields go on the page itself and not into their boxes, because resignDirectFields looks
    // at direct subviews only. This first field gets no delegate, so leaving it never starts the
    // comparison in textFieldDidEndEditing.
    oldPass = passwordField(kit::Rect(90, 81, width - 120, 30));
    page->addSubview(oldPass);
    nPassWord = passwordField(kit::Rect(change ? 90 : 92, 131, width - 120, 30));
    nPassWord->delegate = delegate;
    nPassWord->tag = kSecondFieldTag;
    page->addSubview(nPassWord);
    // Made in both modes, though shown only for a change, so that didSelectedCheckBox can write to
    // all three fields without a null check.
    verificationPassword = passwordField(kit::Rect(105, 181, width - 130, 30));
    verificationPassword->delegate = delegate;
    verificationPassword->tag = kThirdFieldTag;
    if (change) page->addSubview(verificationPassword);

    // The lower part sits one row higher without the third password.
    const double shift = change ? 0 : -50;
    // With a shift of -50 the prompt moves from y 218 to 168, and the check box, phone label and
    // code row follow by the same amount. The submit button does not use the shift: it has its own
    // two positions, 365 and 310.
    promptLabel = UIInitLabel(kit::Rect(20, 218 + shift, 300, 15),
                              formLabelLook(kit::Font::systemFont(13), kit::Color::lightGrayColor()),
                              "请输入6—16位字母和数字组成的密码", page.get());
    promptLabel->setNumberOfLines(0);
    promptLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    check = kit::make<kit::CheckBox>(kit::Rect(20, 235 + shift, 85, 30));
    check->setUncheckedImage("checkbox3_unchecked.png");
    check->setCheckedImage("checkbox3_checked.png");
    check->titleLabel()->setFont(kit::Font::boldSystemFont(15));
    check->setTitle("显示密码");
    check->titleLabel()->textColor = kit::Color::darkGrayColor();
    check->delegate = std::weak_ptr<kit::CheckBoxDelegate>(self);
    page->addSubview(check);

    phoneLabel = UIInitLabel(kit::Rect(20, 265 + shift, width - 40, 30),
                             formLabelLook(kit::Font::systemFont(13), kit::Color::blackColor()),
                             "已验证安全手机: ", page.get());

    verificationPCode = addFramedField(*page, kit::Rect(20, 305 + shift, width - 170, 35), 1,
                                       kit::Color::lightGrayColor(), 6);

    verifyBtn =
        UIInitButton(kit::Rect(width - 130, 305 + shift, 110, 35),
                     greenButtonLook(arialBold(15), 4, kit::ButtonType::Custom), "获取验证码", page.get());
    // The code goes to the safe phone, so the button waits for it.
    verifyBtn->userInteractionEnabled = false;
    verifyBtn->addTarget(self, &SetNewDealPassWordViewController::verifyBtnClick,
                         kit::ControlEvent::TouchUpInside);

    submitBtn = UIInitButton(kit::Rect(20, change ? 365 : 310, width - 40, 45),
                             greenButtonLook(kit::Font::boldSystemFont(18), 3), "确 定", page.get());
    submitBtn->addTarget(self, &SetNewDealPassWordViewController::sureBtnClick,
                         kit::ControlEvent::TouchUpInside);
}

const std::shared_ptr<kit::TextField>& SetNewDealPassWordViewController::repeatField() const {
    // When setting, the two visible rows are oldPass and nPassWord, so the field named oldPass
    // holds the new password's first entry. Code that reads oldPass has to consider the mode
    // first.
    return changeMode() ? verificationPassword : oldPass;
}

// ---- Requests

std::shared_ptr<kit::DataTask> SetNewDealPassWordViewController::send(kit::Parameters parameters, int tag) {
    // One client serves the three kinds of request and is created on first use. It refers to the
    // screen weakly, since the screen owns it.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SetNewDealPassWordViewController>());
    }
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void SetNewDealPassWordViewController::requestSafePhone() {
    const auto user = currentUser();
    // Without a user there is no id to ask with, so nothing is sent; safePhone stays empty and the
    // code button stays disabled.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetNewDealPassWordViewController>());
        return;
    }
    send({{"OPT", "111"}, {"body", ""}, {"id", user->userId.value_or("")}}, kRequestSafePhone);
}

void SetNewDealPassWordViewController::verifyBtnClick() {
    // The countdown may end before a slow code request has: still one at a time.
    if (!codeGate_.isOpen()) return;
    // The countdown runs whatever becomes of the request, even without a user.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ResendIn30, shared_from_this(), "发送验证码");
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<SetNewDealPassWordViewController>());
        return;
    }
    // The button is enabled only after safePhone was filled; the empty string covers a direct call
    // made before that. The gate receives the task so that the next tap can be measured against
    // it.
    codeGate_.hold(
        send({{"OPT", "4"}, {"body", ""}, {"cellPhone", safePhone ? safePhone->phone : std::string()}},
             kRequestCode));
}

void SetNewDealPassWordViewController::sureBtnClick() {
    // The checks run from the session to the typed values, and the first that fails shows its
    // message and ends the call, so at most one banner appears per tap and nothing is sent.
    if (!setGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetNewDealPassWordViewController>());
        return;
    }
    // The refusals with the login-password screen's texts show as it shows
    // them, in the plain text banner. The code was sent to the safe phone;
    // without it the server cannot match one.
    if (!safePhone) {
        showTextBanner("手机号码为空");
        return;
    }
    // A change proves the current password; an empty one would go as the
    // cipher of nothing.
    if (ispayPasswordStatus && oldPass->text().empty()) {
        showTextBanner(kNoOldPassword);
        return;
    }
    // An empty password would be set as the cipher of nothing.
    if (nPassWord->text().empty()) {
        showTextBanner(kNoNewPassword);
        return;
    }
    // A password typed differently twice is not the one the user means to
    // set: the screen's own warning, as when the field is left.
    if (nPassWord->text() != repeatField()->text()) {
        showErrorBanner(kMismatch);
        return;
    }
    if (verificationPCode->text().empty()) {
        showTextBanner(kNoCode);
        return;
    }
    const bool change = ispayPasswordStatus;
    // The same key enciphers the new password and, for a change, the current one.
    const std::string key = cipherKey();
    // The operation and the tag passed to send must agree: a first setting goes as 103 with six
    // parameters, a change as 104 with currentdealpwd as the seventh.
    kit::Parameters parameters{
        {"OPT", change ? "104" : "103"},   {"body", ""},
        {"id", user->userId.value_or("")}, {"newdealpwd", encryptDES::encrypt3DES(nPassWord->text(), key)},
        {"cellPhone", safePhone->phone},   {"randomCode", verificationPCode->text()}};
    if (change) parameters["currentdealpwd"] = encryptDES::encrypt3DES(oldPass->text(), key);
    setGate_.hold(send(std::move(parameters), change ? kRequestChange : kRequestSet));
}

void SetNewDealPassWordViewController::backClick() {
    // Any other value of statuStr, the empty default included, is treated as pushed and pops. A
    // presented screen is the root of its container, where a pop has nothing to go back to.
    if (statuStr == kAuctionStatus) {
        dismissViewController(true);
    } else if (auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void SetNewDealPassWordViewController::ControlAction() {
    resignDirectFields(*view());
}

// ---- The form

bool SetNewDealPassWordViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void SetNewDealPassWordViewController::textFieldDidEndEditing(kit::TextField& textField) {
    // The check waits for the last visible password row, tag 111 for a change and 110 for a first
    // setting; leaving an earlier row would warn before the repeat was typed. It is only a
    // warning: sureBtnClick compares again, as either field may be edited afterwards.
    const int checked = changeMode() ? kThirdFieldTag : kSecondFieldTag;
    if (textField.tag != checked) return;
    if (nPassWord->text() != repeatField()->text()) showErrorBanner(kMismatch);
}

void SetNewDealPassWordViewController::didSelectedCheckBox(kit::CheckBox&, bool checked) {
    // A ticked box turns secure entry off and an unticked one turns it back on, for the unshown
    // third field as well.
    for (const auto& field : {oldPass, nPassWord, verificationPassword}) field->secureTextEntry = !checked;
}

// ---- Replies

void SetNewDealPassWordViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    // Replies are told apart by the task's tag, so one without a task cannot be assigned to a step
    // and is dropped.
    if (!task) return;
    // Refusals are handled before the tags, alike for all kinds. A refused safe-phone reading
    // therefore leaves safePhone empty, and sureBtnClick will stop at its phone check.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task->hasTag(kRequestSafePhone)) {
        safePhone = SafePhone::fromReply(reply);
        phoneLabel->setText("已验证安全手机: " + safePhone->phone);
        // While a countdown runs the button is left to it; enabling it here would allow a tap
        // before the countdown is over.
        if (!CodeCountdown::isRunning(*verifyBtn)) verifyBtn->userInteractionEnabled = true;
    } else if (task->hasTag(kRequestCode)) {
        showSuccessBanner(replyMessage(reply));
    } else if (task->hasTag(kRequestSet) || task->hasTag(kRequestChange)) {
        // Posted at once and not after the delay, so listeners hear of the new password even if
        // the user leaves before the pop.
        kit::NotificationCenter::defaultCenter().post("updatelist", std::string("3"));
        showSuccessBanner(replyMessage(reply));
        // Presented by the bidding screen, the screen is its container's root
        // and stays where it is; pushed, it is on its way out.
        auto self = sharedAs<SetNewDealPassWordViewController>();
        const auto navigation = navigationController();
        // The front controller is the container's root. If that is this screen, the pop to root
        // below leaves it in place, so its gate must not be shut for good.
        if (navigation && navigation->viewControllers().front() != self) setGate_.shut();
        // The captured pointer keeps the screen alive for the 0.6 seconds. The container is looked
        // up again inside, because the user may have gone back by then and the screen would have
        // none.
        kit::dispatchAfter(kPopDelay, [self] {
            if (auto navigation = self->navigationController()) navigation->popToRootViewController(true);
        });
    }
}

void SetNewDealPassWordViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

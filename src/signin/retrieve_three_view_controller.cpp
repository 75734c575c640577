/*
 * Takes a new password, checks it locally and sends it as cipher text with the phone number that
 * the step before left in the user defaults. The gate lets one reset out at a time. A reply the
 * server accepts shuts the gate for good, clears the remembered password and, after a short delay,
 * pops to the root of the stack; a refused one only shows the server's message.
 */
#include "signin/retrieve_three_view_controller.h"

#include "common/my_string.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/user_defaults.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/button_layer.h"
#include "screen/form_style.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/form_box.h"
#include "signin/login_reply.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
constexpr double kTailSize = 20;
}  // namespace

RetrieveThreeViewController::~RetrieveThreeViewController() = default;

void RetrieveThreeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initView();
}

void RetrieveThreeViewController::initView() {
    initContentView();
}

void RetrieveThreeViewController::initContentView() {
    setTitle("重置密码");
    const double width = mainScreenSize().width;
    auto self = sharedAs<RetrieveThreeViewController>();

    auto box =
        addFormBox(view(), kit::Rect(kFormMargin, kFormMargin, width - 2 * kFormMargin, kFormRowHeight));
    // The field's width leaves room for the show/hide button and a margin on both sides of it.
    // With a box of 300, a field left of 40 and a margin of 10 it is 300 - 40 - 20 - 20 = 220: the
    // field ends at 260 and the button spans 270 to 290.
    passWindow = addFormRow(box, 0, "password", "请设置密码", std::weak_ptr<kit::TextFieldDelegate>(self),
                            box->frame().width() - kFormFieldLeft - 2 * kFormMargin - kTailSize);
    passWindow->secureTextEntry = true;
    passWindow->returnKeyType = kit::ReturnKeyType::Done;

    auto tail = kit::Button::withType(kit::ButtonType::Custom);
    // Set in from the box's right edge by one margin and centred in the row's height.
    tail->setFrame(kit::Rect(box->frame().width() - kFormMargin - kTailSize, (kFormRowHeight - kTailSize) / 2,
                             kTailSize, kTailSize));
    tail->setBackgroundImage(kit::Image::named("see"), kit::ControlState::Normal);
    tail->tag = kTagShowPassword;
    tail->addTarget(self, &RetrieveThreeViewController::clickTailBtn, kit::ControlEvent::TouchUpInside);
    box->addSubview(tail);

    // The label is added to the screen's view, not to the box, so its position starts from the
    // box's frame in that view.
    auto hint = UIInitLabel(kit::Rect(box->frame().x() + kFormMargin, box->frame().maxY() + 6,
                                      box->frame().width() - kFormMargin, 18),
                            LabelLook{.font = kit::Font::systemFont(12), .textColor = kLinkGrey},
                            "6-16位字符（字母 数字 符号)", view().get());

    auto confirm = kit::make<ButtonLayer>(
        kit::Rect(box->frame().x(), hint->frame().maxY() + 20, box->frame().width(), 40), "确定");
    confirm->addTarget(self, &RetrieveThreeViewController::signClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(confirm);
}

void RetrieveThreeViewController::clickTailBtn(kit::Button& sender) {
    // Selected means the password is showing. The first tap finds false, so secure entry goes off,
    // the button becomes selected and its image turns to "Dont_see"; the second tap reverses all
    // three.
    const bool wasShowing = sender.isSelected();
    passWindow->secureTextEntry = wasShowing;
    sender.setSelected(!wasShowing);
    sender.setImage(kit::Image::named(wasShowing ? "see" : "Dont_see"), kit::ControlState::Normal);
}

void RetrieveThreeViewController::signClick() {
    if (!resetGate_.isOpen()) return;
    const std::string& password = passWindow->text();
    if (!MyString::isValidPassword(password)) {
        showTextBanner("请输入6-16位字符");
        return;
    }
    // A separate check with its own banner; a password that fails both checks shows only the first
    // one's text.
    if (password.find(' ') != std::string::npos) {
        showTextBanner("新密码输入中有空格字符");
        return;
    }
    // Read at each tap rather than kept by the screen; a missing entry is sent as empty text.
    const std::string phone = kit::UserDefaults::standard().string("phone").value_or("");
    // Made once and reused by later taps. Until the first send there is no client, which is why
    // viewWillDisappear() tests for one.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<RetrieveThreeViewController>());
    }
    // The clear text stays in the field; the request carries only what loginCipherText() makes of
    // it.
    resetGate_.hold(requestClient->requestGet(
        kServicePath,
        {{"OPT", "6"}, {"body", ""}, {"cellPhone", phone}, {"newpwd", loginCipherText(password)}},
        kRequestReset));
}

void RetrieveThreeViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestReset)) return;
    // A refusal returns before the gate is shut for good and before the remembered password is
    // cleared, and the field keeps its text for another try.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    showSuccessBanner("密码重置成功");
    // The password is reset and the screen is on its way to the root.
    resetGate_.shut();
    // The old password no longer logs in; without it no unlock is offered
    // until the next password login.
    AppDefaultUtil::sharedInstance()->setDefaultUserPassword("");
    // Held weakly, so the delay doesn't keep a closed screen alive. If the screen is gone, or no
    // longer in a navigation stack, nothing is popped.
    std::weak_ptr<RetrieveThreeViewController> weak = sharedAs<RetrieveThreeViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        auto screen = weak.lock();
        auto navigation = screen ? screen->navigationController() : nullptr;
        if (navigation) navigation->popToRootViewController(true);
    });
}

void RetrieveThreeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                      const kit::Error&) {
    // A failed reset shows nothing. One whose reply was lost may have reset
    // the password: the button stays inert until the screen is opened anew.
}

void RetrieveThreeViewController::networkError() {
    showErrorBanner("无可用网络");
}

void RetrieveThreeViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

bool RetrieveThreeViewController::textFieldShouldReturn(kit::TextField& textField) {
    // The return key only closes the keyboard; the reset is sent by the button alone.
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw

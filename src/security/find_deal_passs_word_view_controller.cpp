/*
 * Confirms that the user holds the account's safe phone, using three requests: read the phone,
 * send a code to it, check the code typed. The reading starts when the view loads; until it
 * succeeds safePhone is empty, the code button takes no touches and the next step stops at a
 * banner. All requests go through send, which shares one client, and their answers meet in
 * httpResponseSuccess, where the tag picks what follows. An accepted check pushes the next screen,
 * and leaving this one cancels the client's work.
 */
#include "security/find_deal_passs_word_view_controller.h"

#include "kit/foundation/run_loop.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "security/find_deal_password_two_view_controller.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

namespace {
// Stands alone in the label until the phone is read, then goes in front of the number.
constexpr const char* kPhoneCaption = "已验证安全手机: ";
}  // namespace

FindDealPasssWordViewController::~FindDealPasssWordViewController() = default;

void FindDealPasssWordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The views come first, since the answer to the reading writes to phoneLabel and verifyBtn.
    initView();
    requestSafePhone();
}

void FindDealPasssWordViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Repeated at each appearance, not just at load, because another screen on the same stack may
    // have styled the bar differently in the meantime.
    dressSecurityBar(*this, title());
}

void FindDealPasssWordViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is null if nothing was ever sent, as when there was no current user at load.
    if (requestClient) requestClient->cancel();
}

void FindDealPasssWordViewController::initView() {
    auto self = sharedAs<FindDealPasssWordViewController>();
    dressSecurityBar(*this, "找回交易密码");
    navigationItem()->setLeftBarButtonItem(
        securityBackItem(self, &FindDealPasssWordViewController::backClick));

    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    // Added before the other controls so that they lie above it and keep their own touches; a tap
    // on the bare page lands here and ends editing.
    addPageControl(*page)->addTarget(self, &FindDealPasssWordViewController::ControlAction,
                                     kit::ControlEvent::TouchUpInside);

    auto icon = kit::make<kit::ImageView>(kit::Rect(10, 85, 30, 30));
    icon->image = kit::Image::named("find_dealpassword_success");
    page->addSubview(icon);

    phoneLabel = UIInitLabel(kit::Rect(50, 70, 255, 60),
                             formLabelLook(kit::Font::boldSystemFont(15), kit::Color::darkGrayColor()),
                             kPhoneCaption, page.get());
    // Zero means no limit on lines, so the caption and number wrap inside the label instead of
    // being cut after the first line.
    phoneLabel->setNumberOfLines(0);
    phoneLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    authCodeField = addFramedField(*page, kit::Rect(10, 140, 150, 40), 0.5, kit::Color::lightGrayColor());
    authCodeField->font = kit::Font::systemFont(15);
    authCodeField->placeholder = "请输入验证码";
    authCodeField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);

    verifyBtn =
        UIInitButton(kit::Rect(185, 140, 120, 40), greenButtonLook(arialBold(15), 4, kit::ButtonType::Custom),
                     "获取验证码", page.get());
    // The code goes to the safe phone, so the button waits for it.
    verifyBtn->userInteractionEnabled = false;
    verifyBtn->addTarget(self, &FindDealPasssWordViewController::verifyBtnClick,
                         kit::ControlEvent::TouchUpInside);

    // Follows the page width with a margin of 10 on each side: a page 320 wide gives a button 300
    // wide. The row above has fixed frames and ends at 305 on any page.
    nextBtn = UIInitButton(kit::Rect(10, 220, width - 20, 45),
                           greenButtonLook(kit::Font::boldSystemFont(18), 3), "下一步", page.get());
    nextBtn->addTarget(self, &FindDealPasssWordViewController::nextBtnClick,
                       kit::ControlEvent::TouchUpInside);
}

std::shared_ptr<kit::DataTask> FindDealPasssWordViewController::send(kit::Parameters parameters, int tag) {
    // Made on first use and then kept, so a single cancel in viewWillDisappear reaches the
    // requests of every kind. The delegate is weak because the screen owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<FindDealPasssWordViewController>());
    }
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void FindDealPasssWordViewController::requestSafePhone() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FindDealPasssWordViewController>());
        return;
    }
    send({{"OPT", "111"}, {"body", ""}, {"id", user->userId.value_or("")}}, kRequestSafePhone);
}

void FindDealPasssWordViewController::verifyBtnClick() {
    // The countdown may end before a slow code request has: still one at a time.
    if (!codeGate_.isOpen()) return;
    // Started before the user check, so the countdown runs even when the log-in-again prompt takes
    // the place of the request.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ResendIn30, shared_from_this(), "获取验证码");
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<FindDealPasssWordViewController>());
        return;
    }
    // The button takes touches only once safePhone is set; the fallback keeps an absent phone from
    // being dereferenced.
    codeGate_.hold(
        send({{"OPT", "4"}, {"body", ""}, {"cellPhone", safePhone ? safePhone->phone : std::string()}},
             kRequestCode));
}

void FindDealPasssWordViewController::nextBtnClick() {
    // A second tap during a pending check sends nothing, so one code cannot push the next screen
    // twice.
    if (!verificationGate_.isOpen()) return;
    if (authCodeField->text().empty()) {
        // The block captures nothing from the screen, so it can still run after the user has left
        // within the 0.6 seconds.
        kit::dispatchAfter(kEmptyCodeDelay, [] { showErrorBanner("输入的信息有误，请重新输入!"); });
        return;
    }
    // The code went to the safe phone; the server checks it against that
    // number. The login-password screen's text, shown as it shows it.
    if (!safePhone) {
        showTextBanner("手机号码为空");
        return;
    }
    // The server checks the code against the number; it asks for no user.
    verificationGate_.hold(send(
        {{"OPT", "5"}, {"body", ""}, {"cellPhone", safePhone->phone}, {"randomCode", authCodeField->text()}},
        kRequestVerification));
}

void FindDealPasssWordViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void FindDealPasssWordViewController::ControlAction() {
    resignDirectFields(*view());
}

bool FindDealPasssWordViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void FindDealPasssWordViewController::httpResponseSuccess(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>& task,
                                                          const kit::Json& reply) {
    if (!task) return;
    // A refusal of any of the three requests ends here with the server's message and changes no
    // state: after a refused reading, safePhone stays empty and the code button stays off.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task->hasTag(kRequestSafePhone)) {
        safePhone = SafePhone::fromReply(reply);
        phoneLabel->setText(kPhoneCaption + safePhone->phone);
        // During a countdown the button is left as it is; enabling it here would let a tap through
        // before the count ends.
        if (!CodeCountdown::isRunning(*verifyBtn)) verifyBtn->userInteractionEnabled = true;
    } else if (task->hasTag(kRequestVerification)) {
        // Without a navigation controller there is no stack to push on, and the accepted check has
        // no visible effect. The new screen is handed neither the number nor the code.
        if (auto navigation = navigationController()) {
            navigation->pushViewController(kit::make<FindDealPasswordTwoViewController>(), true);
        }
    }
    // A code sent shows nothing: the countdown already runs.
}

void FindDealPasssWordViewController::networkError() {
    // Sending puts up no waiting message on this screen, so there is none to take down.
    showErrorBanner("无可用网络");
}

}  // namespace mw

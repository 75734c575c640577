/*
 * Shows the safe e-mail's address and activation state and leads on to the page that fits them.
 * Loading builds empty labels and then asks the server; a successful reply fills safeEmail, from
 * which both the labels and the button's title are set. The button's action reads the same
 * safeEmail together with isSafeQuestion, so title and destination agree. isLoading, set when a
 * request starts and cleared by the reply and error callbacks, keeps the button idle in between.
 */
#include "security/set_safe_e_mail_view_controller.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "security/security_form_look.h"
#include "security/verify_safe_question_view_two_controller.h"
#include "signin/activation_view_controller.h"
#include "user/current_user.h"

namespace mw {

SetSafeEMailViewController::~SetSafeEMailViewController() = default;

void SetSafeEMailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Starts from the not-activated state, which is what changeBtnClick goes by as long as no
    // status has been read successfully.
    safeEmail = SafeEmail();
    initView();
    requestData();
}

void SetSafeEMailViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Coming back to the screen dresses the bar again but does not ask for the status again; only
    // viewDidLoad does that here.
    dressSecurityBar(*this, title());
}

void SetSafeEMailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void SetSafeEMailViewController::initView() {
    auto self = sharedAs<SetSafeEMailViewController>();
    dressSecurityBar(*this, "安全邮箱设置");
    navigationItem()->setLeftBarButtonItem(securityBackItem(self, &SetSafeEMailViewController::backClick));

    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();
    UIInitLabel(kit::Rect(20, 80, 120, 30),
                formLabelLook(kit::Font::boldSystemFont(16), kit::Color::blackColor()),
                "安全邮箱:", page.get());
    // Both value labels start empty and are filled by httpResponseSuccess, so they must exist
    // before requestData is called.
    emaillabel =
        UIInitLabel(kit::Rect(50, 120, 200, 30),
                    formLabelLook(kit::Font::systemFont(15), kit::Color::darkGrayColor()), "", page.get());
    statulabel = UIInitLabel(kit::Rect(50, 170, 100, 30),
                             formLabelLook(kit::Font::boldSystemFont(15), kit::Color::darkGrayColor()), "",
                             page.get());
    changeBtn = UIInitButton(kit::Rect(10, 280, width - 20, 45),
                             greenButtonLook(kit::Font::boldSystemFont(18), 3), "修 改", page.get());
    changeBtn->addTarget(self, &SetSafeEMailViewController::changeBtnClick, kit::ControlEvent::TouchUpInside);
}

void SetSafeEMailViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafeEMailViewController>());
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafeEMailViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", "109"}, {"body", ""}, {"id", user->userId.value_or("")}},
                              kRequestStatus);
}

void SetSafeEMailViewController::changeBtnClick() {
    // Until the reply is in, safeEmail does not tell whether the address is activated, and a tap
    // could open the wrong page.
    if (isLoading) return;
    auto navigation = navigationController();
    // Not activated leads to the activation page whatever isSafeQuestion says. Activated leads to
    // the safety questions if the user has them, otherwise to a banner asking to set them first.
    if (!safeEmail.status) {
        if (navigation) navigation->pushViewController(kit::make<ActivationViewController>(), true);
    } else if (isSafeQuestion) {
        if (navigation)
            navigation->pushViewController(kit::make<VerifySafeQuestionViewTwoController>(), true);
    } else {
        showErrorBanner("亲，请先设置安全问题");
    }
}

void SetSafeEMailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetSafeEMailViewController::startRequest() {
    // Whoever adds another way for a request to end must clear this flag there too, or the button
    // stays without effect.
    isLoading = true;
}

void SetSafeEMailViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // Cleared ahead of the early returns, so that a refused or unexpected reply also frees the
    // button.
    isLoading = false;
    if (!task || !task->hasTag(kRequestStatus)) return;
    // A refusal leaves safeEmail, the labels and the button's title as they were.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    safeEmail = SafeEmail::fromReply(reply);
    // An address is bound, activated or not, only when the status names one.
    if (const auto user = currentUser(); user && !safeEmail.emailAddress.empty()) user->isEmailStatus = true;
    emaillabel->setText(safeEmail.emailAddress);
    statulabel->setText(safeEmail.status ? "已激活" : "未激活");
    // The title follows the same status that changeBtnClick tests: "修 改" when activated, "激 活"
    // when not.
    changeBtn->setTitle(safeEmail.status ? "修 改" : "激 活", kit::ControlState::Normal);
}

void SetSafeEMailViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error&) {
    isLoading = false;
}

void SetSafeEMailViewController::networkError() {
    isLoading = false;
    showErrorBanner("无可用网络");
}

}  // namespace mw

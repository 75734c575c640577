/*
 * Takes a safe e-mail address and sends it to the server to be saved. The save button passes
 * through a gate, so a second tap does not send the address again while the first request is
 * pending. Both outcomes leave the screen: a refusal shows its message and pops at once, a success
 * announces the change, shows its banner and pops after a delay. A missing network only shows a
 * banner and keeps the form.
 */
#include "security/set_safe_email_two_view_controller.h"

#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

SetSafeEmailTwoViewController::~SetSafeEmailTwoViewController() = default;

void SetSafeEmailTwoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void SetSafeEmailTwoViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // The bar is shared with the other screens of the container, so the look is applied again
    // whenever this one returns to view.
    dressSecurityBar(*this, title());
}

void SetSafeEmailTwoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // There is no client until the first save was sent, hence the null check.
    if (requestClient) requestClient->cancel();
}

void SetSafeEmailTwoViewController::initView() {
    auto self = sharedAs<SetSafeEmailTwoViewController>();
    dressSecurityBar(*this, "安全邮箱设置");
    navigationItem()->setLeftBarButtonItem(securityBackItem(self, &SetSafeEmailTwoViewController::backClick));

    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    // Added before the label, field and button, which therefore lie above it and receive their own
    // touches.
    addPageControl(*page)->addTarget(self, &SetSafeEmailTwoViewController::ControlAction,
                                     kit::ControlEvent::TouchUpInside);
    UIInitLabel(kit::Rect(10, 80, 120, 30),
                formLabelLook(kit::Font::boldSystemFont(16), kit::Color::darkGrayColor()), "安全邮箱",
                page.get());
    // Placed directly on the page, where resignDirectFields can find it when the bare page is
    // touched.
    safeEmailtextfield =
        addFramedField(*page, kit::Rect(10, 120, width - 20, 45), 0.5, kit::Color::grayColor(), 3);
    safeEmailtextfield->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    saveBtn = UIInitButton(kit::Rect(10, 260, width - 20, 45),
                           greenButtonLook(kit::Font::boldSystemFont(18), 3), "保存并激活", page.get());
    saveBtn->addTarget(self, &SetSafeEmailTwoViewController::ChangeBtnClick,
                       kit::ControlEvent::TouchUpInside);
}

void SetSafeEmailTwoViewController::ChangeBtnClick() {
    if (!saveGate_.isOpen()) return;
    const std::string address = safeEmailtextfield->text();
    // An empty field ends the call silently, with neither a banner nor a request; any other text
    // is sent as typed.
    if (address.empty()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafeEmailTwoViewController>());
        return;
    }
    // Created on the first save and kept for later ones. The delegate is weak because the screen
    // owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafeEmailTwoViewController>());
    }
    // The server judges the address.
    saveGate_.hold(requestClient->requestGet(
        kServicePath,
        {{"OPT", "110"}, {"body", ""}, {"emailaddress", address}, {"id", user->userId.value_or("")}},
        kRequestSave));
}

void SetSafeEmailTwoViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetSafeEmailTwoViewController::ControlAction() {
    resignDirectFields(*view());
}

bool SetSafeEmailTwoViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void SetSafeEmailTwoViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    // Only a reply to the save request may go further, since what follows closes the screen.
    if (!task || !task->hasTag(kRequestSave)) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        // A refusal pops straight away, without the delay that a success gets, so another attempt
        // means opening the screen again.
        backClick();
        return;
    }
    // Saved: the screen goes once the banner has been seen.
    saveGate_.shut();
    // Sent before the delayed pop, so listeners are told even if the user leaves the screen first.
    kit::NotificationCenter::defaultCenter().post("updatelist", std::string("2"));
    showSuccessBanner(replyMessage(reply));
    // The pop keeps the screen alive; one the user left meanwhile stays left.
    auto self = sharedAs<SetSafeEmailTwoViewController>();
    // The pop removes whatever is on top of the stack, so the screen first makes sure that it is
    // still the top one; otherwise a screen opened in the meantime would be closed instead.
    kit::dispatchAfter(kPopDelay, [self] {
        auto navigation = self->navigationController();
        if (navigation && navigation->topViewController() == self) navigation->popViewController(true);
    });
}

void SetSafeEmailTwoViewController::networkError() {
    // The typed address stays in the field, as neither the text nor the stack is touched here.
    showErrorBanner("无可用网络");
}

}  // namespace mw

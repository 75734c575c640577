/*
 * Tells a member that the account is not activated yet, shows the registered e-mail address and
 * asks for the activation mail on request. Loading the page requests the account details, and the
 * button requests the mail; both go through send() on one client, and the reply handler tells them
 * apart by the task's tag. A successful mail reply also carries a link, which openweb checks
 * before handing it to the system. Leaving the page cancels what is still under way.
 */
#include "signin/activation_view_controller.h"

#include "kit/foundation/url_check.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/web_address.h"
#include "user/current_user.h"

namespace mw {

namespace {
// The page's texts wrap at any character, on no background.
LabelLook activationTextLook(const kit::Font& font) {
    return LabelLook{.font = font,
                     .numberOfLines = 0,
                     .lineBreak = kit::LineBreak::CharWrapping,
                     .background = std::nullopt};
}
}  // namespace

ActivationViewController::~ActivationViewController() = default;

void ActivationViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void ActivationViewController::initData() {
    send("3", kRequestAccountInfo);
}

void ActivationViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;

    // This label and emailLabel start without text; the account reply fills them, so they stay
    // blank if it is refused.
    nameLabel = UIInitLabel(kit::Rect(10, 72, 260, 30), activationTextLook(kit::Font::boldSystemFont(13)),
                            std::nullopt, page.get());
    UIInitLabel(
        kit::Rect(20, 110, 280, 50), activationTextLook(kit::Font::systemFont(13)),
        "您的会员账户未激活，已将激活链接以邮件的的形式发送至您注册时所填的邮箱，请前往注册邮箱激活您的账户"
        "。",
        page.get());
    emailLabel = UIInitLabel(kit::Rect(15, 170, 260, 30), activationTextLook(kit::Font::systemFont(13)),
                             std::nullopt, page.get());

    emailButton = kit::Button::withType(kit::ButtonType::Custom);
    // Centred by hand from the page width: at 320 points the 150-point button starts at x 85. The
    // frame is worked out once, when the view is built.
    emailButton->setFrame(kit::Rect((page->bounds().width() - 150) / 2, 230, 150, 28));
    emailButton->backgroundColor = kBorrowGreen;
    emailButton->setTitle("发送激活邮件", kit::ControlState::Normal);
    emailButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    emailButton->titleLabel()->setFont(arialBold(13));
    emailButton->layer.cornerRadius = 3;
    emailButton->addTarget(sharedAs<ActivationViewController>(), &ActivationViewController::emailBtnClick,
                           kit::ControlEvent::TouchUpInside);
    page->addSubview(emailButton);
}

void ActivationViewController::initNavigationBar() {
    setTitle("激活账户");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ActivationViewController>(), &ActivationViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ActivationViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void ActivationViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Covers every way of leaving the page, not just the back button.
    if (requestClient) requestClient->cancel();
}

void ActivationViewController::emailBtnClick() {
    // A tap is ignored while the gate is closed, so tapping repeatedly does not ask for a second
    // mail while the first request is out.
    if (!mailGate_.isOpen()) return;
    mailGate_.hold(send("25", kRequestActivationMail));
}

std::shared_ptr<kit::DataTask> ActivationViewController::send(const std::string& operation, int tag) {
    // Both kinds of request share this client, so a single cancel reaches either. Its delegate is
    // weak because the controller owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ActivationViewController>());
    }
    // The openers only show the page to a logged-in user; without one the
    // server is asked about no one and refuses.
    const auto user = currentUser();
    // A missing user and a user without an id both end up as an empty id.
    const std::string id = user && user->userId ? *user->userId : "";
    return requestClient->requestGet(kServicePath, {{"OPT", operation}, {"body", ""}, {"id", id}}, tag);
}

void ActivationViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    if (!task) return;
    // A refusal is handled alike for both kinds of request: the server's message is shown, the
    // labels keep their texts and no link is opened.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task->hasTag(kRequestAccountInfo)) {
        // The greeting names the user the application holds, not the reply.
        const auto user = currentUser();
        // A user named "abc" is greeted as "尊敬的会员abc:"; without a name the greeting is "尊敬的会员:".
        nameLabel->setText("尊敬的会员" + (user && user->userName ? *user->userName : std::string()) + ":");
        emailLabel->setText("注册邮箱: " + displayText(kit::Value(reply)["email"]));
    } else if (task->hasTag(kRequestActivationMail)) {
        // The success banner comes before the link is tried, since the mail was sent whether or
        // not the link opens. openweb may still show an error banner after it.
        showSuccessBanner("发送成功,请登录邮箱激活帐号");
        openweb(displayText(kit::Value(reply)["activationLink"]));
    }
}

void ActivationViewController::networkError() {
    showErrorBanner("无可用网络");
}

void ActivationViewController::openweb(const std::string& url) {
    // The link comes from the server's reply: another scheme could hand a
    // file, a script or another application to the system.
    if (!isWebAddress(url)) return;
    // Off TLS the system opens nothing; the user is told why the mail's link
    // did not open.
    if (!kit::Application::shared().openURL(url) && !kit::mayLoadAddress(url)) {
        showErrorBanner("激活链接不是 https 地址，没有打开");
    }
}

void ActivationViewController::backClick() {
    // Requests are cancelled before the pop, so a late reply does not put up a banner or open a
    // link after the user has gone back.
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

}  // namespace mw

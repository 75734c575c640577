/*
 * Builds a form for one letter, sends it and leaves once it is taken. A tap on the submit button
 * passes the gate, reads the fields and sends one tagged request through a client made on first
 * use; the reply comes back to this object as the client's delegate. A refusal leaves the form
 * open with its text, while an acceptance shuts the gate and sets a delayed pop. The fields must
 * exist before a send, which reads them directly.
 */
#include "messages/send_message_view_controller.h"

#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/ui/navigation_controller.h"
#include "messages/mail_bar.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/limited_text_change.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {
constexpr int kSendLetter = 1;

void frameInput(kit::View& input) {
    input.layer.borderWidth = 0.5;
    input.layer.borderColor = kit::Color::darkGrayColor();
    input.layer.cornerRadius = 5;
}
}  // namespace

SendMessageViewController::~SendMessageViewController() = default;

void SendMessageViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

// Also runs when another screen covers this one, so a letter still on its way is cancelled then
// too. There is no client until the first send.
void SendMessageViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// Works on whole characters rather than bytes, so a Chinese first character is not cut in the
// middle: "anna" gives "发给: a***".
std::string SendMessageViewController::addresseeLine(const std::string& name) {
    // With no name there is no first character to show: the mask alone.
    const std::u32string characters = kit::text::toUtf32(name);
    return "发给: " + kit::text::fromUtf32(characters.substr(0, 1)) + "***";
}

void SendMessageViewController::initView() {
    installMailBar(*this, kTitle, &SendMessageViewController::backClick);
    const auto self = sharedAs<SendMessageViewController>();
    const auto page = view();
    const double w = page->bounds().width();
    const double h = page->bounds().height();
    page->backgroundColor = kPageBackground;

    // Lies at the very back, as high and wide as the page: the fields and the button in front take
    // their own touches, and only a tap beside them reaches controlAction.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, w, h));
    background->addTarget(self, &SendMessageViewController::controlAction, kit::ControlEvent::TouchUpInside);
    page->insertSubview(background, 0);

    const kit::Font font = kit::Font::systemFont(14);
    titleLabel1 = UIInitLabel(kit::Rect(10, 70, w, 30),
                              LabelLook{.font = font, .textColor = kit::Color::darkGrayColor()},
                              addresseeLine(borrowName), page.get());
    UIInitLabel(kit::Rect(10, 100, 40, 30), LabelLook{.font = font, .textColor = kit::Color::darkGrayColor()},
                std::string("标题:"), page.get());
    titleField = kit::make<kit::TextField>(kit::Rect(50, 100, w - 60, 30));
    titleField->borderStyle = kit::TextBorderStyle::None;
    frameInput(*titleField);
    titleField->backgroundColor = kit::Color::whiteColor();
    titleField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    page->addSubview(titleField);
    UIInitLabel(kit::Rect(10, 130, w - 30, 30),
                LabelLook{.font = kit::Font::systemFont(13), .textColor = kit::Color::darkGrayColor()},
                std::string("内容:"), page.get());
    contentView = kit::make<kit::TextView>(kit::Rect(10, 155, w - 20, 80));
    frameInput(*contentView);
    contentView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    page->addSubview(contentView);

    submitButton = kit::Button::withType(kit::ButtonType::Custom);
    submitButton->setFrame(kit::Rect(w / 2 - 70, 250, 140, 40));
    submitButton->backgroundColor = kBorrowGreen;
    submitButton->titleLabel()->setFont(arialBold(13));
    submitButton->setTitle("提交", kit::ControlState::Normal);
    submitButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    submitButton->layer.masksToBounds = true;
    submitButton->layer.cornerRadius = 3;
    submitButton->addTarget(self, &SendMessageViewController::SendBtnClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(submitButton);
}

void SendMessageViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Looks at the page's direct subviews alone, so an input placed inside another view would keep the
// keyboard up.
void SendMessageViewController::controlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
    for (const auto& subview : view()->subviews()) {
        if (auto text = std::dynamic_pointer_cast<kit::TextView>(subview)) text->resignFirstResponder();
    }
}

bool SendMessageViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// Asked before each edit of the letter's text; answering false leaves the text as it was.
bool SendMessageViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                        const std::string& text) {
    return acceptsLimitedTextChange(textView, range, text, kTextLimit);
}

// The delegate is set once, when the client is made, so replies to every later send arrive here as
// well. It needs the screen to be owned by a shared pointer already.
NetWorkClient& SendMessageViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<SendMessageViewController>());
    }
    return *requestClient;
}

void SendMessageViewController::SendBtnClick() {
    if (!sendGate_.isOpen()) return;
    // Its openers are reached by a logged-in user only.
    const auto user = currentUser();
    // Without a user, or with one that has no id, the request goes out with an empty id.
    const std::string id = user && user->userId ? *user->userId : "";
    // The gate is given the task itself, which ties it to this one request.
    sendGate_.hold(client().requestGet(kServicePath,
                                       {{"OPT", kOperation},
                                        {"body", ""},
                                        {"receiverName", borrowName},
                                        {"id", id},
                                        {"title", titleField->text()},
                                        {"content", contentView->text()}},
                                       kSendLetter));
}

void SendMessageViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    if (!task || !task->hasTag(kSendLetter)) return;
    const kit::Value answer(reply);
    // A refusal does not shut the gate for good, so the corrected letter can be sent from the same
    // form.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showSuccessBanner(replyMessage(answer));
    // Must come before the delay: during the 0.6 s the button is still on screen, and a tap would
    // send the letter a second time.
    sendGate_.shut();
    // The delayed block holds the screen weakly, so it neither keeps a closed screen alive nor
    // touches one that is gone.
    std::weak_ptr<SendMessageViewController> weak = sharedAs<SendMessageViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Pops only while this screen is on top. If the user has already gone back, a second pop
        // would remove the screen beneath.
        if (auto navigation = self->navigationController();
            navigation && navigation->topViewController() == self)
            navigation->popViewController(true);
    });
}

}  // namespace mw

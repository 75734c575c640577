/*
 * Builds the letter form in code, sends its contents as one GET request and shows the outcome in a
 * banner. A tap on the button goes through requestData, which checks the gate and then the
 * signed-in user before the request leaves; the answer comes back to this screen as the client's
 * delegate. The typed text lives only in the three input views, so emptying them resets the form.
 * viewDidLoad fills titleArr before initView, which makes one caption per entry.
 */
#include "messages/write_mail_view_controller.h"

#include "kit/ui/application.h"
#include "kit/ui/control.h"
#include "kit/ui/navigation_controller.h"
#include "messages/mail_bar.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {
// Tags the send, so that httpResponseSuccess can recognise its answer.
constexpr int kSendMail = 1;

void frameMailInput(kit::View& input) {
    input.backgroundColor = kit::Color::whiteColor();
    input.layer.borderWidth = 0.4;
    input.layer.borderColor = kit::Color::lightGrayColor();
}
}  // namespace

WriteMailViewController::~WriteMailViewController() = default;

void WriteMailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Also runs when another screen covers this one, so an unsent draft does not outlast that either.
void WriteMailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    cleanData();
}

void WriteMailViewController::initData() {
    titleArr = {"发给：", "标题：", "内容："};
}

void WriteMailViewController::initView() {
    installMailBar(*this, kTitle, &WriteMailViewController::backClick);
    const auto self = sharedAs<WriteMailViewController>();
    const auto page = view();
    const double s = mainScreenSize().width;
    page->backgroundColor = kPageBackground;

    // Inserted at index 0, beneath everything else, so it gets just the taps that the inputs and
    // the button do not take, and these put the keyboard away.
    auto background = kit::make<kit::Control>(page->bounds());
    background->addTarget(self, &WriteMailViewController::controlAction, kit::ControlEvent::TouchUpInside);
    page->insertSubview(background, 0);

    // Captions start at y 80, 150 and 220 and are 30 high, so each ends where its input begins:
    // 110, 180 and 250. A change to the 70 step must be matched in those input positions.
    for (std::size_t i = 0; i < titleArr.size(); ++i) {
        UIInitLabel(kit::Rect(10, 80 + 70 * static_cast<double>(i), 60, 30),
                    LabelLook{.font = kit::Font::systemFont(18), .alignment = kit::TextAlignment::Right},
                    titleArr[i], page.get());
    }
    const auto field = [&](double y) {
        auto made = kit::make<kit::TextField>(kit::Rect(15, y, s - 30, 35));
        made->borderStyle = kit::TextBorderStyle::None;
        frameMailInput(*made);
        made->setText("");
        made->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
        page->addSubview(made);
        return made;
    };
    nameField = field(110);
    titleField = field(180);
    contentView = kit::make<kit::TextView>(kit::Rect(15, 250, s - 30, 100));
    contentView->textColor = kit::Color::blackColor();
    contentView->font = kit::Font::systemFont(16);
    frameMailInput(*contentView);
    // The box keeps its height: following the page's, it lost what the bars
    // took from the screen, down to nothing on a short page.
    contentView->setText("");
    contentView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    page->addSubview(contentView);

    confirmButton = kit::Button::withType(kit::ButtonType::Custom);
    // Placed from the text box's frame, which must be set first: the box ends at 250 + 100, so the
    // button starts at 370. On a page 320 wide its x is 110.
    confirmButton->setFrame(kit::Rect((s - 100) / 2, contentView->frame().maxY() + 20, 100, 35));
    confirmButton->setTitle("确  定", kit::ControlState::Normal);
    confirmButton->backgroundColor = kBorrowGreen;
    confirmButton->layer.masksToBounds = true;
    confirmButton->layer.cornerRadius = 4;
    confirmButton->addTarget(self, &WriteMailViewController::SendmailClick, kit::ControlEvent::TouchUpInside);
    page->addSubview(confirmButton);
}

void WriteMailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The inputs are null until initView has made them, hence the checks.
void WriteMailViewController::cleanData() {
    if (nameField) nameField->setText("");
    if (titleField) titleField->setText("");
    if (contentView) contentView->setText("");
}

// Looks through the page's direct subviews only; an input nested in a container would keep its
// focus.
void WriteMailViewController::controlAction() {
    for (const auto& subview : view()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
    for (const auto& subview : view()->subviews()) {
        if (auto text = std::dynamic_pointer_cast<kit::TextView>(subview)) text->resignFirstResponder();
    }
}

bool WriteMailViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// The return key arrives as a lone line break: it closes the keyboard, and false keeps the break
// out of the text. The match is exact, so a longer insertion containing breaks goes in unchanged.
bool WriteMailViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                      const std::string& text) {
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

// Made on first use and then kept for later letters. The delegate is held weakly, so the client
// this screen owns does not own the screen in turn.
NetWorkClient& WriteMailViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<WriteMailViewController>());
    }
    return *requestClient;
}

void WriteMailViewController::SendmailClick() {
    requestData();
}

void WriteMailViewController::requestData() {
    if (!sendGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<WriteMailViewController>());
        return;
    }
    // The gate holds what requestGet returns, which is how a second tap finds it shut at the check
    // above.
    sendGate_.hold(client().requestGet(kServicePath,
                                       {{"OPT", kOperation},
                                        {"body", ""},
                                        {"receiverName", nameField->text()},
                                        {"id", user->userId.value_or("")},
                                        {"title", titleField->text()},
                                        {"content", contentView->text()}},
                                       kSendMail));
}

void WriteMailViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    if (!task || !task->hasTag(kSendMail)) return;
    const kit::Value answer(reply);
    // A refused letter leaves the form filled, so the user can correct it and send again; only an
    // accepted one empties it.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showSuccessBanner(kSent);
    cleanData();
}

// The typed text stays here too, ready for another try.
void WriteMailViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

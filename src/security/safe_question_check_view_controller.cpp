/*
 * Runs the check of a user's three safety answers from layout to reply. Loading the view builds
 * the page from layout_ and, if the layout asks for it, requests the questions, whose reply fills
 * the labels built before. The confirm button sends the answers once none is empty, and the reset
 * link sends a mail request through an alert and a gate. The requests share one client and carry a
 * tag, by which httpResponseSuccess picks the step that follows; a refused reply ends in a banner.
 */
#include "security/safe_question_check_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "security/answer_cipher.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Indexed by number - 1, as rows count from 1: row 2 reads "二".
constexpr const char* kNumberWords[] = {"一", "二", "三"};

}  // namespace

SafeQuestionCheckViewController::SafeQuestionCheckViewController(Layout layout)
    : layout_(std::move(layout)) {}

SafeQuestionCheckViewController::~SafeQuestionCheckViewController() = default;

void SafeQuestionCheckViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The labels must exist before a questions reply arrives, as showQuestions writes to them
    // without a null check.
    initView();
    if (layout_.loadsQuestions) {
        requestType = kRequestQuestions;
        requestData();
    }
}

void SafeQuestionCheckViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Also runs when the next screen is pushed over this one. The client is kept after the cancel,
    // so a later request uses it again.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> SafeQuestionCheckViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak, as this screen owns the client; a strong pointer would make the two keep each
        // other alive.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SafeQuestionCheckViewController>());
    }
    return requestClient;
}

// ---- Views

void SafeQuestionCheckViewController::initNavigationBar() {
    setTitle(layout_.title);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<SafeQuestionCheckViewController>(),
                          &SafeQuestionCheckViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

// Follows scrollView, so initView has to create the scroll view before it first asks for the
// content.
std::shared_ptr<kit::View> SafeQuestionCheckViewController::contentView() {
    if (scrollView) return scrollView;
    return view();
}

void SafeQuestionCheckViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<SafeQuestionCheckViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    const double height = page->bounds().height();
    if (layout_.inScrollView) {
        // The frame below already starts 64 down, so an automatic inset would move the content
        // down a second time.
        automaticallyAdjustsScrollViewInsets = false;
        const double screenHeight = mainScreenSize().height;
        scrollView = kit::make<kit::KeyboardAvoidingScrollView>(kit::Rect(0, 64, width, screenHeight - 64));
        scrollView->backgroundColor = kPageBackground;
        scrollView->showsHorizontalScrollIndicator = false;
        scrollView->showsVerticalScrollIndicator = false;
        page->addSubview(scrollView);
    }
    const auto content = contentView();

    // Added first, so it lies under everything else and gets only the taps that miss the fields
    // and buttons.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, width, height));
    background->addTarget(self, &SafeQuestionCheckViewController::ControlAction,
                          kit::ControlEvent::TouchUpInside);
    content->addSubview(background);

    // Virtual, and called here rather than in the constructor, where a subclass's version would
    // not be reached.
    addHeading(content);
    for (int number = 1; number <= 3; ++number) addRow(content, number);

    sureBtn =
        UIInitButton(kit::Rect(10, layout_.confirmY, width - 20, 45),
                     greenButtonLook(kit::Font::boldSystemFont(18), 3), layout_.confirmTitle, content.get());
    sureBtn->addTarget(self, &SafeQuestionCheckViewController::SureBtnClick,
                       kit::ControlEvent::TouchUpInside);

    if (layout_.resetLinkY) {
        mailBtn = kit::Button::withType(kit::ButtonType::System);
        mailBtn->setFrame(kit::Rect(10, *layout_.resetLinkY, 100, 15));
        mailBtn->setTitle("忘记问题密码?", kit::ControlState::Normal);
        mailBtn->setTitleColor(kit::Color::lightGrayColor(), kit::ControlState::Normal);
        mailBtn->addTarget(self, &SafeQuestionCheckViewController::mailBtnClick,
                           kit::ControlEvent::TouchUpInside);
        content->addSubview(mailBtn);
    }
}

void SafeQuestionCheckViewController::addHeading(const std::shared_ptr<kit::View>& content) {
    auto heading = UIInitLabel(kit::Rect(10, layout_.headingY, 300, 60),
                               formLabelLook(kit::Font::boldSystemFont(16), kit::Color::blackColor()),
                               kHeading, content.get());
    heading->setNumberOfLines(0);
    heading->setLineBreakMode(kit::LineBreak::CharWrapping);
}

void SafeQuestionCheckViewController::addRow(const std::shared_ptr<kit::View>& content, int number) {
    // With firstRowY 120 the rows start at 120, 200 and 280; the last field then ends at 352,
    // above the default confirm button at 390.
    const double y = layout_.firstRowY + kRowStep * (number - 1);
    auto caption = UIInitLabel(kit::Rect(layout_.captionX, y, 150, 30),
                               formLabelLook(kit::Font::boldSystemFont(15), kit::Color::darkGrayColor()),
                               kit::format("安全问题%d:", number), content.get());
    caption->tag = 9 + number;
    auto answerCaption =
        UIInitLabel(kit::Rect(layout_.captionX, y + 40, 100, 30),
                    formLabelLook(kit::Font::boldSystemFont(15), kit::Color::darkGrayColor()),
                    "输入答案:", content.get());
    answerCaption->tag = 99 + number;

    // Centres the field on its caption: for y = 120 the caption runs from 160 to 190, its middle
    // is 175 and the field starts at 157.
    const double centre = answerCaption->frame().y() + answerCaption->frame().height() / 2;
    auto field = kit::make<kit::TextField>(kit::Rect(100, centre - 18, 200, number == 3 ? 35 : 36));
    field->borderStyle = kit::TextBorderStyle::None;
    field->backgroundColor = kit::Color::whiteColor();
    field->layer.borderWidth = 0.5;
    field->layer.borderColor = kit::Color::lightGrayColor();
    field->delegate = std::weak_ptr<kit::TextFieldDelegate>(sharedAs<SafeQuestionCheckViewController>());
    content->addSubview(field);

    // Questions handed over before loading show at once. On a screen that loads them the kind is
    // still Unknown here, so the label starts empty until showQuestions.
    const SafeQuestion::Asked& asked = number == 1   ? safeQuestion.question1
                                       : number == 2 ? safeQuestion.question2
                                                     : safeQuestion.question3;
    auto label = UIInitLabel(kit::Rect(95, y, 230, 30),
                             formLabelLook(kit::Font::systemFont(15), kit::Color::grayColor()),
                             asked.isText() ? asked.text : std::string(), content.get());
    (number == 1 ? questionlabel1 : number == 2 ? questionlabel2 : questionlabel3) = label;
    (number == 1 ? answerlabel1 : number == 2 ? answerlabel2 : answerlabel3) = field;
}

std::shared_ptr<kit::TextField> SafeQuestionCheckViewController::answerField(int number) const {
    return number == 1 ? answerlabel1 : number == 2 ? answerlabel2 : answerlabel3;
}

std::shared_ptr<kit::Label> SafeQuestionCheckViewController::questionLabel(int number) const {
    return number == 1 ? questionlabel1 : number == 2 ? questionlabel2 : questionlabel3;
}

// ---- Actions

void SafeQuestionCheckViewController::SureBtnClick() {
    // Stops at the first empty field, so one banner at most is shown: with answers 2 and 3 empty
    // it names question two.
    for (int number = 1; number <= 3; ++number) {
        if (!answerField(number)->text().empty()) continue;
        if (layout_.namesMissingAnswer) showErrorBanner(std::string("未填写问题") + kNumberWords[number - 1]);
        return;
    }
    requestSubmitData();
}

void SafeQuestionCheckViewController::mailBtnClick() {
    if (!resetMailGate_.isOpen()) return;
    auto alert = kit::make<kit::AlertView>(
        kResetTitle, kResetMessage,
        std::weak_ptr<kit::AlertViewDelegate>(sharedAs<SafeQuestionCheckViewController>()),
        std::string("邮箱重置"));
    alert->tag = kResetAlertTag;
    alert->show();
}

void SafeQuestionCheckViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    // Index 0 is the one button the alert is given; the tag keeps other alerts with this delegate
    // from sending the mail.
    if (alert.tag == kResetAlertTag && buttonIndex == 0) sendToMailRequest();
}

void SafeQuestionCheckViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void SafeQuestionCheckViewController::ControlAction() {
    // One level is enough, as addRow puts the fields straight into the content view.
    for (const auto& subview : contentView()->subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
}

bool SafeQuestionCheckViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// ---- Requests

void SafeQuestionCheckViewController::requestData() {
    const auto user = currentUser();
    // Without a user there is no id to ask with, so the screen hands over to the login; a user
    // without an id still sends the request with an empty one.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SafeQuestionCheckViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", "101"}, {"body", ""}, {"id", user->userId.value_or("")}},
                         kRequestQuestions);
}

void SafeQuestionCheckViewController::requestSubmitData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SafeQuestionCheckViewController>());
        return;
    }
    // Only a record of the last request; the tag passed below is what leads the reply to
    // verifySuccess.
    requestType = kRequestAnswers;
    client()->requestGet(kServicePath,
                         {{"OPT", "102"},
                          {"body", ""},
                          {"answer1", cipherOf(answerlabel1->text())},
                          {"answer2", cipherOf(answerlabel2->text())},
                          {"answer3", cipherOf(answerlabel3->text())},
                          {"id", user->userId.value_or("")}},
                         kRequestAnswers);
}

void SafeQuestionCheckViewController::sendToMailRequest() {
    // Asked again although mailBtnClick has done so, as the gate may have closed while the alert
    // was up, and this method is public.
    if (!resetMailGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        showErrorBanner("请登录!");
        return;
    }
    requestType = kRequestResetMail;
    // The gate holds the running task, so that taps during it are turned away by isOpen.
    resetMailGate_.hold(client()->requestGet(
        kServicePath, {{"OPT", "132"}, {"body", ""}, {"user_id", user->userId.value_or("")}},
        kRequestResetMail));
}

// ---- Replies

void SafeQuestionCheckViewController::httpResponseSuccess(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>& task,
                                                          const kit::Json& reply) {
    // Without a task there is no tag to tell which request was answered, so the reply is dropped.
    if (!task) return;
    const kit::Value answer(reply);
    // Applies to all three kinds: a refused check keeps the page and the typed answers, so the
    // user can correct them and confirm again.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kRequestQuestions)) {
        safeQuestion = SafeQuestion::fromReply(answer);
        showQuestions();
    } else if (task->hasTag(kRequestAnswers)) {
        verifySuccess();
    } else if (task->hasTag(kRequestResetMail)) {
        showSuccessBanner("发送成功！");
        resetMailGate_.shut();
        if (auto navigation = navigationController()) navigation->popToRootViewController(true);
    }
}

void SafeQuestionCheckViewController::showQuestions() {
    // A question not set (or not readable) leaves its label as it was.
    const SafeQuestion::Asked* asked[] = {&safeQuestion.question1, &safeQuestion.question2,
                                          &safeQuestion.question3};
    for (int number = 1; number <= 3; ++number) {
        if (asked[number - 1]->isText()) questionLabel(number)->setText(asked[number - 1]->text);
    }
}

void SafeQuestionCheckViewController::networkError() {
    // Nothing is sent again from here; the questions are requested only when the view loads, the
    // answers and the mail at the user's next tap.
    showErrorBanner("无可用网络");
}

}  // namespace mw

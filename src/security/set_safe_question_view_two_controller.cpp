/*
 * Shows the three safety questions a user has set, and lets one button lead on to setting or
 * changing them. Loading empties the record, builds the labels and then asks the server; a
 * successful reply fills safeQuestion, which supplies the label texts and also decides where
 * changeBtnClick goes. Until then the labels stay blank. The request goes out once per load, and
 * it is cancelled when the page disappears.
 */
#include "security/set_safe_question_view_two_controller.h"

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "security/security_form_look.h"
#include "security/set_safe_question_view_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "user/current_user.h"

namespace mw {

SetSafeQuestionViewTwoController::~SetSafeQuestionViewTwoController() = default;

void SetSafeQuestionViewTwoController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    safeQuestion = SafeQuestion();
    // The view is built before the request goes out, because the reply handler uses modifyBtn and
    // the question labels without a null check.
    initView();
    requestData();
}

void SetSafeQuestionViewTwoController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on the first request, so it is still null if no user was logged in when
    // the page loaded.
    if (requestClient) requestClient->cancel();
}

void SetSafeQuestionViewTwoController::initNavigationBar() {
    setTitle("安全问题设置");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<SetSafeQuestionViewTwoController>(),
                          &SetSafeQuestionViewTwoController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void SetSafeQuestionViewTwoController::initView() {
    initNavigationBar();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();
    for (int number = 1; number <= 3; ++number) {
        UIInitLabel(kit::Rect(20, 80 * number, 150, 30),
                    formLabelLook(kit::Font::boldSystemFont(15), kit::Color::darkGrayColor()),
                    kit::format("安全问题%d:", number), page.get());
        // The asterisks are a fixed text, so they say nothing about the length of an answer; the
        // reply handler reads no answers.
        UIInitLabel(kit::Rect(20, 80 * number + 40, 200, 30),
                    formLabelLook(kit::Font::systemFont(15), kit::Color::darkGrayColor()),
                    "答案:************************", page.get());
    }
    questionlabel1 =
        UIInitLabel(kit::Rect(95, 80, 230, 30),
                    formLabelLook(kit::Font::boldSystemFont(15), kit::Color::grayColor()), "", page.get());
    questionlabel2 =
        UIInitLabel(kit::Rect(95, 160, 230, 30),
                    formLabelLook(kit::Font::systemFont(15), kit::Color::grayColor()), "", page.get());
    questionlabel3 =
        UIInitLabel(kit::Rect(95, 240, 230, 30),
                    formLabelLook(kit::Font::systemFont(15), kit::Color::grayColor()), "", page.get());

    // The button starts with the change title and is retitled when the reply shows that no
    // question is set. Both control states carry the title, so pressing the button does not bring
    // back the other wording.
    modifyBtn = UIInitButton(kit::Rect(10, 380, width - 20, 45),
                             greenButtonLook(kit::Font::boldSystemFont(18), 3), kChangeTitle, page.get());
    modifyBtn->setTitle(kChangeTitle, kit::ControlState::Highlighted);
    modifyBtn->addTarget(sharedAs<SetSafeQuestionViewTwoController>(),
                         &SetSafeQuestionViewTwoController::changeBtnClick, kit::ControlEvent::TouchUpInside);
}

void SetSafeQuestionViewTwoController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SetSafeQuestionViewTwoController>());
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The controller owns the client, so the client refers back weakly; a strong reference
        // would keep both alive in a cycle.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<SetSafeQuestionViewTwoController>());
    }
    requestClient->requestGet(kServicePath,
                              {{"OPT", "101"}, {"body", ""}, {"id", user->userId.value_or("")}});
}

void SetSafeQuestionViewTwoController::changeBtnClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    if (safeQuestion.noneSet()) {
        navigation->pushViewController(kit::make<SetSafeQuestionViewController>(), true);
    } else if (safeQuestion.allSet()) {
        auto verify = kit::make<VerifySafeQuestionViewController>();
        // The questions are handed over before the push, since the verify page's layout turns off
        // its own loading.
        verify->safeQuestion = safeQuestion;
        navigation->pushViewController(verify, true);
    }
}

void SetSafeQuestionViewTwoController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SetSafeQuestionViewTwoController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>&,
                                                           const kit::Json& reply) {
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Reached for a successful reply alone: a refused one shows its message and leaves the record
    // as it was.
    safeQuestion = SafeQuestion::fromReply(answer);
    if (safeQuestion.noneSet()) {
        modifyBtn->setTitle(kSetTitle, kit::ControlState::Normal);
        modifyBtn->setTitle(kSetTitle, kit::ControlState::Highlighted);
    }
    const std::pair<const SafeQuestion::Asked*, kit::Label*> rows[] = {
        {&safeQuestion.question1, questionlabel1.get()},
        {&safeQuestion.question2, questionlabel2.get()},
        {&safeQuestion.question3, questionlabel3.get()}};
    for (const auto& [asked, label] : rows) {
        // A question that did not arrive as text leaves its label blank, as initView made it.
        if (asked->isText()) label->setText(asked->text);
    }
}

void SetSafeQuestionViewTwoController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/keyboard_avoiding_scroll_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"
#include "security/safe_question.h"

namespace mw {

// What every screen that checks the user's three safety answers shares: the
// three questions with an answer field each, a confirm button that has the
// server check the answers (operation 102, answers as cipher text), and on
// most of them a link that has the server mail a reset of the questions to
// the safe e-mail (operation 132). The screens differ in their layout
// numbers, in whether they load the questions themselves (operation 101), in
// the reset link and in the screen an accepted check opens (verifySuccess).
// Back returns to the root of the navigation stack.
class SafeQuestionCheckViewController : public PlainViewController,
                                        public HTTPClientDelegate,
                                        public kit::TextFieldDelegate,
                                        public kit::AlertViewDelegate {
  public:
    // The numbers in which the screens differ.
    struct Layout {
        std::string title;
        std::string confirmTitle = "确定";
        // Whether the screen loads the questions on load (else the opener gives them).
        bool loadsQuestions = true;
        // The content lies in a keyboard-avoiding scroll view under the bar.
        bool inScrollView = false;
        double headingY = 60;
        double captionX = 20;
        // The top of the first question's row; each next row is kRowStep lower.
        double firstRowY = 120;
        double confirmY = 390;
        // The reset link's top; none without it.
        std::optional<double> resetLinkY = 450.0;
        // An empty answer names itself in a banner ("未填写问题一") instead of
        // doing nothing.
        bool namesMissingAnswer = false;
    };

    // The kinds of request, carried by each task's tag.
    static constexpr int kRequestQuestions = 0;
    static constexpr int kRequestAnswers = 1;
    static constexpr int kRequestResetMail = 2;
    static constexpr int kResetAlertTag = 60;
    static constexpr const char* kHeading = "您正在进行修改操作，系统需要校验您的安全问题。";
    static constexpr const char* kResetTitle = "重置安全问题";
    static constexpr const char* kResetMessage =
        "尊敬的用户，安全问题是您账户的重要安全保障，如果遗忘，请通过以下方法重置！重置安全问题点击下面按钮，"
        "系统将向您的安全邮箱发送安全问题重置邮件。";

    ~SafeQuestionCheckViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The confirm button: nothing while an answer field is empty.
    void SureBtnClick();
    // "忘记问题密码?": the reset alert; nothing while a reset mail is asked for.
    void mailBtnClick();
    // The reset alert's button: the reset mail.
    void sendToMailRequest();
    // The answers were accepted: the next screen.
    virtual void verifySuccess() = 0;
    void backClick();
    // A tap on the page's background ends the typing.
    void ControlAction();

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    // kit::AlertViewDelegate.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The user's questions: loaded by the screen, or handed over by the opener
    // before the view loads on the screen that loads none.
    SafeQuestion safeQuestion;
    // The labels showing the questions and the answer fields.
    std::shared_ptr<kit::Label> questionlabel1, questionlabel2, questionlabel3;
    std::shared_ptr<kit::TextField> answerlabel1, answerlabel2, answerlabel3;
    std::shared_ptr<kit::Button> sureBtn;
    // Null on a screen without the reset link.
    std::shared_ptr<kit::Button> mailBtn;
    // Holds the content on the screen laid out in a scroll view; null elsewhere.
    std::shared_ptr<kit::KeyboardAvoidingScrollView> scrollView;
    // The kind of the latest request sent (replies are read by their task's tag).
    int requestType = kRequestQuestions;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    explicit SafeQuestionCheckViewController(Layout layout);

    // The heading over the questions; a screen may replace it.
    virtual void addHeading(const std::shared_ptr<kit::View>& content);
    // Where the content lies: the scroll view or the root view.
    std::shared_ptr<kit::View> contentView();
    const Layout& layout() const { return layout_; }

  private:
    static constexpr double kRowStep = 80;

    void initNavigationBar();
    void initView();
    void addRow(const std::shared_ptr<kit::View>& content, int number);
    void requestData();
    void requestSubmitData();
    void showQuestions();
    std::shared_ptr<NetWorkClient> client();
    std::shared_ptr<kit::TextField> answerField(int number) const;
    std::shared_ptr<kit::Label> questionLabel(int number) const;

    Layout layout_;
    RequestGate resetMailGate_;
};

}  // namespace mw

#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "security/safe_question.h"

namespace mw {

// "安全问题设置", the display: the user's three safety questions (operation
// 101), their answers shown as asterisks, and one button that sets the
// questions (none set yet) or, after the current answers are checked,
// changes them. While the questions are not known (no reply yet, a member
// missing or not text) or only some are set, the button does nothing.
class SetSafeQuestionViewTwoController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kChangeTitle = "修改安全问题";
    static constexpr const char* kSetTitle = "设置安全问题";

    ~SetSafeQuestionViewTwoController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void changeBtnClick();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Empty (nothing known) until the reply.
    SafeQuestion safeQuestion;
    std::shared_ptr<kit::Label> questionlabel1, questionlabel2, questionlabel3;
    std::shared_ptr<kit::Button> modifyBtn;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void initNavigationBar();
    void initView();
    void requestData();
};

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/range.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "提问": one question of at most 70 units to a bid's borrower (operation
// 14), opened by the question list for a logged-in user. An accepted question
// shows the server's message and, 0.6 s later, posts "AskRefresh" (the list
// reloads) and leaves. One question goes at a time, and none once one was
// accepted. A refusal keeps the form and its text.
class AskQuestionViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TextViewDelegate {
  public:
    static constexpr int kRequestAsk = 14;
    // The pause between an accepted question and the pop.
    static constexpr double kPopDelay = 0.6;

    ~AskQuestionViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the list.
    void setBorrowId(const std::string& value) { borrowId = value; }
    void setBidUserIdSign(const std::string& value) { bidUserIdSign = value; }
    std::string borrowId;
    std::string bidUserIdSign;

    std::shared_ptr<kit::TextView> questionView;
    std::shared_ptr<kit::Button> askButton;
    // Covers the page behind the text view: a touch there ends editing.
    std::shared_ptr<kit::Control> backgroundControl;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    // Sends the question as typed, empty included; nothing while one is out or
    // once one was accepted.
    void askBtnClick();
    // Ends editing of the page's text views.
    void ControlAction();
    // Opens the tender screen for the bid, without animation (the re-login
    // prompt without a user). No control of the form sends it.
    void tenderBtnClick();
    void backClick();

    // kit::TextViewDelegate.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    RequestGate askGate_;
};

}  // namespace mw

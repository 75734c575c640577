#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/color.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "transfer/outcome_view_controller.h"

namespace mw {

// What the two pages of a directed transfer share on the assignee's side:
// the outcome pages' bar, background and link rows (placed near the top),
// the question before an answer goes out, the answer itself (one operation
// for the transfer's sign, only with a user logged in) and its reply. An
// accepted answer tells the list of rights the user takes part in to reload
// ("transferRefresh", before the screen leaves), shows the server's message
// and pops; a refused one shows the message and keeps the screen for another
// try. An answer out goes on while a page covers the screen; one whose reply
// was lost may have been taken, and no other goes until the screen is opened
// anew (it has nothing to read the offer back with).
class DirectedAnswerViewController : public OutcomeViewController, public HTTPClientDelegate {
  public:
    // The answers, each carried as its request's tag.
    static constexpr int kAccept = 59;
    static constexpr int kReject = 60;
    static constexpr int kConfirm = 51;
    // Posted, with the screen as object, when an answer is accepted.
    static constexpr const char* kRefreshNotification = "transferRefresh";
    static constexpr double kLinkTableHeight = 170;

    ~DirectedAnswerViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Set by the opener. `signId` goes to the linked screens; `bidName` and
    // `receivedAmount` are kept, not shown; `maxOfferPrice` is the price the
    // question names.
    std::string signId;
    std::string bidName;
    std::string receivedAmount;
    std::string maxOfferPrice;

    // Made on the first answer.
    std::shared_ptr<NetWorkClient> requestClient;

    const std::string& handedOn() const override { return signId; }

    void initData();
    void initView();

    // HTTPClientDelegate.
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    // How a change this screen sent ended: accepted (by its answer or found
    // done after a lost reply) or refused, it ends here; the rest the ledger
    // of changes says.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

  protected:
    struct Look {
        // Where the link rows start.
        double tableTop;
        // Whether an answer that could not go out for want of network says so.
        bool tellsMissingNetwork;
    };

    explicit DirectedAnswerViewController(Look look);

    // The page's own buttons, under the link rows.
    virtual void addAnswerButtons() = 0;
    // The answer asked about is over without leaving the screen: "取消", no
    // user, a reply, a failure, no network, or the answer held back by the
    // ledger of changes.
    virtual void answerSettled() {}

    // Whether an answer may be asked about: none is out, and none was accepted.
    bool mayAnswer() const { return answerGate_.isOpen(); }
    // A white-titled flat button added to the view.
    std::shared_ptr<kit::Button> addAnswerButton(const std::string& title, const kit::Rect& frame,
                                                 const kit::Color& colour, double cornerRadius);
    // Asks `question` under `title`; "确定" sends `answer` for `sign`, "取消" settles.
    void ask(const std::string& title, const std::string& question, int answer, const std::string& sign);

  private:
    NetWorkClient& client();
    void send(int answer, const std::string& sign);
    void answerAccepted(const std::string& words);

    Look look_;
    // The offer takes one answer: one at a time, and none after an accepted one.
    RequestGate answerGate_;
};

}  // namespace mw

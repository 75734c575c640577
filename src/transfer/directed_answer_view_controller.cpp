/*
 * Asks the user to confirm an answer to a transfer offer, sends it and acts on how it ended. A
 * derived page calls ask(), whose alert handler calls send(); the result comes back through
 * changeEnded(), httpResponseFailure() or networkError(). The steps share answerGate_: send() goes
 * on only while it is open and leaves the request in it, and answerAccepted() shuts it before the
 * screen pops. A cancelled question, a refusal, a failure or a missing network ends in
 * answerSettled(), the hook a derived page may override.
 */
#include "transfer/directed_answer_view_controller.h"

#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/pop_below.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

DirectedAnswerViewController::DirectedAnswerViewController(Look look)
    : OutcomeViewController(Side::Assignee), look_(look) {}

DirectedAnswerViewController::~DirectedAnswerViewController() = default;

void DirectedAnswerViewController::viewDidLoad() {
    OutcomeViewController::viewDidLoad();
    // The rows are set up before initView() adds the table. addAnswerButtons() is virtual, so it
    // is reached from here and not from the constructor, where the derived page's override would
    // not run yet.
    initData();
    initView();
}

void DirectedAnswerViewController::viewWillDisappear(bool animated) {
    OutcomeViewController::viewWillDisappear(animated);
    // The client is null until a first answer is sent, so a screen left before that has nothing to
    // cancel.
    if (requestClient) requestClient->cancel();
}

void DirectedAnswerViewController::initData() {
    initDetailsRows();
}

void DirectedAnswerViewController::initView() {
    initNavigationBar();
    paintBackground();
    addDetailsTable(kit::Rect(0, look_.tableTop, view()->bounds().width(), kLinkTableHeight));
    addAnswerButtons();
}

std::shared_ptr<kit::Button> DirectedAnswerViewController::addAnswerButton(const std::string& title,
                                                                           const kit::Rect& frame,
                                                                           const kit::Color& colour,
                                                                           double cornerRadius) {
    auto button = UIInitButton(frame,
                               ButtonLook{.type = kit::ButtonType::System,
                                          .titleColor = kit::Color::whiteColor(),
                                          .background = colour,
                                          .cornerRadius = cornerRadius},
                               title);
    button->titleLabel()->setFont(arialBold(15));
    // Clips the button's drawing to the rounded corners.
    button->layer.masksToBounds = true;
    view()->addSubview(button);
    return button;
}

// Makes the client on first use. sharedAs() needs the screen to be owned by a shared pointer
// already, which rules out the constructor; the delegate is weak because the screen owns the
// client, and a strong one would keep both alive.
NetWorkClient& DirectedAnswerViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<DirectedAnswerViewController>());
    }
    return *requestClient;
}

// ---- The answer

void DirectedAnswerViewController::ask(const std::string& title, const std::string& question, int answer,
                                       const std::string& sign) {
    auto alert = kit::make<kit::AlertView>(title, question, std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    // The alert sends the answer it asked about, whatever was tapped since.
    std::weak_ptr<DirectedAnswerViewController> weak = sharedAs<DirectedAnswerViewController>();
    // The screen may be gone by the time a button is tapped; the weak pointer then yields null and
    // nothing is sent.
    alert->showWithHandler([weak, answer, sign](kit::AlertView& shown, int index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == shown.firstOtherButtonIndex()) {
            self->send(answer, sign);
        } else {
            self->answerSettled();
        }
    });
}

void DirectedAnswerViewController::send(int answer, const std::string& sign) {
    // Checked again although the page checks mayAnswer() before asking: the gate may have closed
    // while the question was up.
    if (!answerGate_.isOpen()) return;
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<DirectedAnswerViewController>());
        answerSettled();
        return;
    }
    // The answer's number is both the operation and the task's tag: kAccept goes out as OPT "59"
    // with tag 59, by which changeEnded() knows the reply.
    auto sent = client().requestGet(kServicePath,
                                    {{"OPT", std::to_string(answer)}, {"body", ""}, {"sign", sign}}, answer);
    // Held back by the ledger of changes (the same answer still out),
    // nothing will report: the answer is over for now. (One asked about
    // past an unknown outcome waits for the person and reports however it
    // ends.)
    if (!sent) answerSettled();
    // The move empties `sent`, so the null test has to come before it.
    answerGate_.hold(std::move(sent));
}

// ---- Replies

void DirectedAnswerViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Error&) {
    // Nothing shown: an answer whose reply never came may have been taken,
    // which the ledger of changes says, and it answers the next tap.
    answerSettled();
}

void DirectedAnswerViewController::networkError() {
    if (look_.tellsMissingNetwork) showErrorBanner("无可用网络");
    answerSettled();
}

bool DirectedAnswerViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const ChangeOutcome& outcome) {
    // A task with another tag is not claimed here, and neither callback runs for it.
    if (!carries(task, kAccept, kReject, kConfirm)) return false;
    return endByAnswer(
        outcome,
        [this](const std::string& words) {
            answerSettled();
            answerAccepted(words);
        },
        [this](const std::string& words) {
            answerSettled();
            showErrorBanner(words);
        });
}

void DirectedAnswerViewController::answerAccepted(const std::string& words) {
    kit::NotificationCenter::defaultCenter().post(
        kRefreshNotification,
        std::weak_ptr<DirectedAnswerViewController>(sharedAs<DirectedAnswerViewController>()));
    // Shut for good before the pop, so a tap while the screen is leaving finds mayAnswer() false.
    answerGate_.shut();
    showSuccessBanner(words);
    // The answer may come while a link's page lies over the screen.
    popBelow(*this, true);
}

}  // namespace mw

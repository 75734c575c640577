/*
 * Shows a fixed verdict at once and fills in its time and reason when the server answers.
 * viewDidLoad() makes the labels before it sends the request, so the reply has somewhere to go.
 * The answer comes back through the HTTP delegate methods, where the task's tag decides whether it
 * is read. The client is made on first use, and its requests are cancelled when the screen goes
 * away.
 */
#include "transfer/tranfer_no_pass_view_controller.h"

#include "common/string_date.h"
#include "kit/ui/font.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/transfer_look.h"
#include "user/current_user.h"

namespace mw {

namespace {

// In row order, and read with the same index as titleLabels, so the two must keep the same length.
constexpr const char* kTitles[] = {"审核结果:", "审核时间:", "不通过原因:"};

// The values beside the captions, in the outcome pages' grey on no background.
const LabelLook kNoPassValueLook{.font = arialBold(15), .textColor = kValueGrey, .background = std::nullopt};

}  // namespace

TranferNoPassViewController::TranferNoPassViewController() : OutcomeViewController(Side::Transfer) {}

TranferNoPassViewController::~TranferNoPassViewController() = default;

void TranferNoPassViewController::viewDidLoad() {
    OutcomeViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

void TranferNoPassViewController::viewWillDisappear(bool animated) {
    OutcomeViewController::viewWillDisappear(animated);
    // Without a client nothing has been sent yet, for example when no user was logged in, so there
    // is nothing to cancel.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> TranferNoPassViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak, because the screen owns the client: a strong pointer back would keep both alive.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<TranferNoPassViewController>());
    }
    return requestClient;
}

void TranferNoPassViewController::initData() {
    initDetailsRows();
}

void TranferNoPassViewController::initView() {
    initNavigationBar();
    paintBackground();
    // Captions stand at 105, 135 and 165, the tops the value labels below use too. Their frames
    // run from x = 20 to 140 and overlap the values, which start at 85, 90 and 100; having no
    // background keeps one from painting over the other.
    for (std::size_t row = 0; row < titleLabels.size(); ++row) {
        titleLabels[row] =
            UIInitLabel(kit::Rect(20, 105 + 30 * static_cast<double>(row), 120, 30),
                        LabelLook{.font = kit::Font::boldSystemFont(15), .background = std::nullopt},
                        kTitles[row], view().get());
    }
    auditResult =
        UIInitLabel(kit::Rect(85, 105, 200, 30), kNoPassValueLook, std::string(kResult), view().get());
    auditTime = UIInitLabel(kit::Rect(90, 135, 200, 30), kNoPassValueLook, std::nullopt, view().get());
    // Zero lines means no limit, so a long reason wraps inside its 200 by 100 frame.
    nopassReason = UIInitLabel(kit::Rect(100, 165, 200, 100),
                               LabelLook{.font = kit::Font::systemFont(14),
                                         .textColor = kValueGrey,
                                         .numberOfLines = 0,
                                         .lineBreak = kit::LineBreak::CharWrapping,
                                         .background = std::nullopt},
                               std::nullopt, view().get());
    addDetailsTable();
}

void TranferNoPassViewController::requestData() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<TranferNoPassViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", "48"}, {"body", ""}, {"sign", sign}}, kAudit);
}

void TranferNoPassViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    if (!task || !task->hasTag(kAudit)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // The time counts milliseconds since 1970; a reply without one means the
    // start of 1970, a null (or what no time is sent as) leaves the label empty.
    const kit::Value time = answer["successTransferTime"];
    if (time.isMissing()) {
        auditTime->setText(StringDate::converDate("0", kTimeFormat));
    } else if (const auto milliseconds = replyText(time)) {
        auditTime->setText(StringDate::converDate(*milliseconds, kTimeFormat));
    }
    // A reply without a readable reason leaves the label as initView() made it.
    if (const auto reason = replyText(answer["nopassReason"])) nopassReason->setText(*reason);
}

void TranferNoPassViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

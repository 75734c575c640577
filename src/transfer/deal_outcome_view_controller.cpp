/*
 * Shows a transfer that went through as six titled rows, filled by one request. viewDidLoad makes
 * the labels before it sends the request, so a reply finds them in place. Positions, fonts,
 * titles, reply keys and the operation come from the Terms handed to the constructor, which lets
 * one body of code serve both sides. The reply returns through the delegate methods, and showDeal
 * writes it into the value labels.
 */
#include "transfer/deal_outcome_view_controller.h"

#include <utility>

#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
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

// Row indexes count from 0, so this is the row that Terms calls row 5.
constexpr int kCapitalRow = 4;
// Rows from this index on, 4 and 5, take the money colour of the Terms; those before it are grey.
constexpr int kFirstMoneyRow = 4;

}  // namespace

DealOutcomeViewController::DealOutcomeViewController(Side side, Terms terms)
    : OutcomeViewController(side), terms_(std::move(terms)) {}

DealOutcomeViewController::~DealOutcomeViewController() = default;

void DealOutcomeViewController::viewDidLoad() {
    OutcomeViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

void DealOutcomeViewController::viewWillDisappear(bool animated) {
    OutcomeViewController::viewWillDisappear(animated);
    // The client is made by the first request, so it is still null if no user was logged in.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> DealOutcomeViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The controller owns the client, so the way back is weak; two shared pointers would keep
        // both alive for good.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<DealOutcomeViewController>());
    }
    return requestClient;
}

void DealOutcomeViewController::initData() {
    initDetailsRows();
}

void DealOutcomeViewController::initView() {
    initNavigationBar();
    paintBackground();
    for (int row = 0; row < kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const double y = kRowsTop + kRowStep * row;
        titleLabels[index] = UIInitLabel(kit::Rect(terms_.titleX, y, kTitleWidth, kRowHeight),
                                         LabelLook{.font = terms_.titleFont, .background = std::nullopt},
                                         terms_.titles[index], view().get());

        // Values have origins of their own in the Terms and do not follow the y computed for the
        // titles.
        const kit::Point origin = terms_.valueOrigins[index];
        valueLabels[index] = UIInitLabel(
            kit::Rect(origin.x, origin.y, kValueWidth, kRowHeight),
            LabelLook{.font = row < terms_.boldValueRows ? arialBold(15) : kit::Font::systemFont(15),
                      .textColor = row < kFirstMoneyRow ? kValueGrey : terms_.moneyColor,
                      .background = std::nullopt},
            std::nullopt, view().get());
    }
    // The state is written here and not from the reply, so it shows while the request is out and
    // stays if that fails.
    valueLabels[0]->setText(kDone);
    addDetailsTable();
}

void DealOutcomeViewController::requestData() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<DealOutcomeViewController>());
        return;
    }
    // kDeal tags the task, and httpResponseSuccess drops a reply whose task lacks that tag.
    client()->requestGet(kServicePath, {{"OPT", terms_.operation}, {"body", ""}, {terms_.idKey, handedOn()}},
                         kDeal);
}

void DealOutcomeViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    if (!task || !task->hasTag(kDeal)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showDeal(answer);
}

// A member that is missing, null or not a text or number keeps its row as
// it is, empty.
void DealOutcomeViewController::showDeal(const kit::Value& reply) {
    // The number 1 alone selects kDirected; other numbers read as kAuction.
    valueLabels[1]->setText(replyInt(reply[terms_.wayKey]) == 1 ? kDirected : kAuction);
    valueLabels[2]->setText(displayText(reply["assigneeName"]));
    // A shorter time is shown whole.
    if (const auto time = replyText(reply["successTransferTime"])) {
        // Cuts off what follows the seconds: "2015-03-01 10:20:30.0" shows as "2015-03-01
        // 10:20:30".
        valueLabels[3]->setText(kit::text::substringTo16(*time, kTimeLength));
    }
    const kit::Value capital = reply["collectCapital"];
    if (const auto text = replyText(capital)) {
        // For a capital of 1234.5 the number form gives "1234.50  元" and the text form "1234.5
        // 元". The check above comes first, so an absent capital is not shown as 0.00.
        valueLabels[kCapitalRow]->setText(
            terms_.capitalAsNumber ? kit::format("%.2f  元", replyDouble(capital)) : *text + "  元");
    }
    if (const auto bid = replyText(reply["collectBid"])) valueLabels[5]->setText(*bid + "  元");
}

void DealOutcomeViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

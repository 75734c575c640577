/*
 * Follows one running auction and lets its owner close it early. viewDidLoad() builds the views
 * and asks for the details, whose reply sets the highest bid and starts the countdown. Closing
 * runs from the button through a confirmation to requestClose(), with closeGate_ guarding both the
 * button and the confirmation. A successful close shuts the gate and leaves the screen after a
 * short delay; a lost answer leads to another details request, whose reply is reported to the
 * gate. Replies are told apart by their task's tag.
 */
#include "transfer/tranfering_debt_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/table_view.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/pop_below.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/auction_record_two_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kSaleCaptionLeft = 20;
constexpr double kSaleValueLeft = 118;
// The two lines take 105 to 135 and 135 to 165, which leaves 35 points above the button at 200.
constexpr double kSaleLinesTop = 105;
constexpr double kSaleLineStep = 30;
constexpr double kSaleLineHeight = 30;
constexpr double kDealTop = 200;
constexpr double kDealWidth = 120;
constexpr double kDealHeight = 30;

}  // namespace

TranferingDebtViewController::TranferingDebtViewController() : OutcomeViewController(Side::Transfer) {}

TranferingDebtViewController::~TranferingDebtViewController() {
    // The countdown ticks on the main loop; nothing is left to show it.
    if (countdown) countdown->stop();
}

// ---- Lifecycle

void TranferingDebtViewController::viewDidLoad() {
    OutcomeViewController::viewDidLoad();
    initData();
    initView();
    // Comes last because showDetails() writes to labels that initView() makes.
    requestData();
}

void TranferingDebtViewController::viewWillDisappear(bool animated) {
    OutcomeViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

NetWorkClient& TranferingDebtViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the way back is weak; otherwise neither would ever be
        // freed.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<TranferingDebtViewController>());
    }
    return *requestClient;
}

// Has to run before initView(), which makes one caption for each entry of titlyArr.
void TranferingDebtViewController::initData() {
    titlyArr = {"竞拍剩余时间: ", "目前最高竞价: "};
    dataArr = {"竞拍记录", "债权转让详情", "转让的借款标详情"};
    dealStatu = true;
}

// ---- Views

void TranferingDebtViewController::initView() {
    initNavigationBar();
    paintBackground();
    auto page = view();
    const kit::Rect bounds = page->bounds();

    for (std::size_t i = 0; i < titlyArr.size(); ++i) {
        captionLabels.push_back(
            UIInitLabel(kit::Rect(kSaleCaptionLeft, kSaleLinesTop + kSaleLineStep * static_cast<double>(i),
                                  120, kSaleLineHeight),
                        LabelLook{.font = kit::Font::boldSystemFont(15)}, titlyArr[i], page.get()));
    }
    bidRemainTime =
        UIInitLabel(kit::Rect(kSaleValueLeft, kSaleLinesTop, 200, kSaleLineHeight),
                    LabelLook{.font = arialBold(15), .textColor = kBorrowRed}, std::string(), page.get());
    // Shares its top, 105 + 30 = 135, with the second caption, so the order of titlyArr decides
    // which caption stands beside which value.
    hightestBid =
        UIInitLabel(kit::Rect(kSaleValueLeft, kSaleLinesTop + kSaleLineStep, 200, kSaleLineHeight),
                    LabelLook{.font = arialBold(15), .textColor = kBorrowRed}, std::string(), page.get());

    dealBtn = kit::Button::withType(kit::ButtonType::System);
    // Centred across the page: on one 320 wide, x is (320 - 120) / 2 = 100.
    dealBtn->setFrame(kit::Rect((bounds.width() - kDealWidth) / 2, kDealTop, kDealWidth, kDealHeight));
    dealBtn->setTitle(std::string("成交"), kit::ControlState::Normal);
    dealBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    dealBtn->titleLabel()->setFont(arialBold(15));
    dealBtn->backgroundColor = kBorrowGreen;
    dealBtn->layer.cornerRadius = 3;
    dealBtn->layer.masksToBounds = true;
    dealBtn->addTarget(sharedAs<TranferingDebtViewController>(), &TranferingDebtViewController::dealBtnClick,
                       kit::ControlEvent::TouchUpInside);
    page->addSubview(dealBtn);

    addDetailsTable(kLinksRise, kLinksHeight);
    detailsTable->separatorColor = kit::Color::grayColor();
}

// ---- Requests

void TranferingDebtViewController::requestData() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<TranferingDebtViewController>());
        return;
    }
    client().requestGet(kServicePath, {{"OPT", "47"}, {"body", ""}, {"sign", sign}}, kRequestDetails);
}

void TranferingDebtViewController::requestClose() {
    // Closing sells the user's right: it waits for a user like the details.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<TranferingDebtViewController>());
        return;
    }
    // The gate is given the task itself, so httpResponseFailure() can later ask it whether the
    // task that failed was this close or a details request.
    closeGate_.hold(
        client().requestGet(kServicePath, {{"OPT", "158"}, {"body", ""}, {"sign", sign}}, kRequestClose));
}

// The checks go from the gate to the bid to the user's consent. Nothing is sent from here; the
// request waits for the alert's answer.
void TranferingDebtViewController::dealBtnClick() {
    if (!closeGate_.isOpen()) {
        // A closed deal says so until the screen has gone; a close still out says nothing.
        if (!dealStatu) showErrorBanner(kAlreadyClosed);
        return;
    }
    // Nothing to close at before the details came, or while nobody bid.
    if (kit::intValue(hightestBidValue) < 1) {
        showErrorBanner(kNoBid);
        return;
    }
    auto alert = kit::make<kit::AlertView>(
        "确认成交", kit::format("您是否确定以 %s元 转让此债权？", hightestBidValue.c_str()),
        std::weak_ptr<kit::AlertViewDelegate>(sharedAs<TranferingDebtViewController>()), std::string("取消"),
        std::vector<std::string>{"确定"});
    alert->show();
}

void TranferingDebtViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Index 0 is the cancel button and 1 is "确定". The gate is asked again because the check in
    // dealBtnClick() was made before the alert went up and may no longer hold.
    if (buttonIndex == 1 && closeGate_.isOpen()) requestClose();
}

// ---- Replies

void TranferingDebtViewController::httpResponseSuccess(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Json& reply) {
    if (!task) return;
    const kit::Value value(reply);
    // A refusal of either request ends here with the server's message; the countdown and the bid
    // on show stay as they were.
    if (!isSuccess(value)) {
        showErrorBanner(replyMessage(value));
        return;
    }
    if (task->hasTag(kRequestClose)) {
        dealClosed(value);
    } else if (task->hasTag(kRequestDetails)) {
        showDetails(value);
        // Told after showDetails(), so that by the time another close may go, the bid it is
        // checked against is the fresh one.
        closeGate_.readBack(task);
    }
}

void TranferingDebtViewController::httpResponseFailure(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Error&) {
    // Nothing shown. A close whose answer never came may have sold the right:
    // no other goes before the auction has been read again.
    if (closeGate_.lost(task)) requestData();
}

void TranferingDebtViewController::networkError() {
    showErrorBanner("无可用网络");
}

void TranferingDebtViewController::showDetails(const kit::Value& reply) {
    // A shorter end text is read as it came; it counts as ended unless it reads.
    if (const auto end = replyText(reply["bidRemainTime"]))
        timeDown(std::string(kit::text::utf8Prefix(*end, kEndTimeLength)));
    // Kept without the unit, because dealBtnClick() reads it as a number and adds the unit itself;
    // the label gets its own copy with the unit.
    hightestBidValue = displayText(reply["hightestBid"]);
    hightestBid->setText(hightestBidValue + " 元");
}

void TranferingDebtViewController::timeDown(const std::string& endText) {
    // Details can arrive more than once, as after a lost close. The old countdown must stop first,
    // or two would write to the same label.
    if (countdown) countdown->stop();
    countdown = EndTimeCountdown::start(endText, std::nullopt, bidRemainTime,
                                        std::weak_ptr<const void>(sharedAs<TranferingDebtViewController>()),
                                        EndTimeCountdown::Options{});
}

void TranferingDebtViewController::dealClosed(const kit::Value& reply) {
    // The gate alone blocks further closes. This flag tells dealBtnClick() why it is not open, so
    // that a finished deal gets a message and a pending one stays silent.
    dealStatu = false;
    closeGate_.shut();
    showSuccessBanner(replyMessage(reply));
    // Held until it has left and told the list, even if the user went back
    // first. The user may have opened the bids meanwhile: back below this
    // screen, whatever lies over it.
    auto self = sharedAs<TranferingDebtViewController>();
    kit::dispatchAfter(kLeaveDelay, [self] {
        // Leaving comes before the post, so whoever listens reacts once this screen is on its way
        // out.
        popBelow(*self, true);
        kit::NotificationCenter::defaultCenter().post(kClosedNotification,
                                                      std::weak_ptr<TranferingDebtViewController>(self));
    });
}

// ---- The links

void TranferingDebtViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<kit::ViewController> screen;
    // The first section belongs to this screen and the rest to the base class, whose rows count
    // from 0: section 1 asks for details row 0, section 2 for row 1.
    if (indexPath.section == 0) {
        auto records = kit::make<AuctionRecordTwoViewController>();
        records->creditorId = sign;
        screen = records;
    } else {
        screen = detailsScreen(indexPath.section - 1);
    }
    // A row with no screen to open is just deselected.
    if (!screen) return;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace mw

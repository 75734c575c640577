/*
 * Builds ten labels from one table and later fills them through that same table, so order on
 * screen, captions and reply keys are kept in a single place. Loading the view makes the labels
 * first and then sends the request; the answer comes back through the delegate calls and is
 * recognised by its tag. The request client is made on first use, kept for the life of the page,
 * and told to cancel when the page goes out of view.
 */
#include "account/current_f_bill_details_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Ties one label to its caption and to its key in the reply. A new line on the page needs a label
// member in the class and an entry in the table below; both loops then pick it up.
struct PeriodLine {
    // A pointer to member, because the table is shared by all instances: this->*label picks the
    // label of the page at hand.
    std::shared_ptr<kit::Label> CurrentFBillDetailsViewController::*label;
    double width;
    const char* caption;
    const char* key;
    // A null value leaves the caption.
    bool keepsCaptionWhenNull;
};

// The lines, top to bottom, 35 pt apart from y 70.
constexpr PeriodLine kPeriodLines[] = {
    {&CurrentFBillDetailsViewController::repayAmount, 220, "本期应收金额:", "repayAmount", false},
    {&CurrentFBillDetailsViewController::expiryDate, 280, "还款到期时间:", "expiryDate", true},
    {&CurrentFBillDetailsViewController::repayWay, 220, "还款方式:", "repayWay", true},
    {&CurrentFBillDetailsViewController::repayCapital, 220, "投标本金:", "repayCapital", true},
    {&CurrentFBillDetailsViewController::annualRate, 220, "年利率:", "annualRate", false},
    {&CurrentFBillDetailsViewController::interestSum, 220, "本息合计应收金额:", "interestSum", false},
    {&CurrentFBillDetailsViewController::receivedAmount, 220, "已收金额:", "receivedAmount", false},
    {&CurrentFBillDetailsViewController::receivedNum, 220, "已收期数:", "receivedNum", false},
    {&CurrentFBillDetailsViewController::remainNum, 220, "剩余期数:", "remainNum", false},
    {&CurrentFBillDetailsViewController::remainAmount, 220, "剩余应收款:", "remainAmount", false},
};

}  // namespace

CurrentFBillDetailsViewController::~CurrentFBillDetailsViewController() = default;

void CurrentFBillDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The labels must exist before the request goes out, since the reply handler writes to them
    // without a null check.
    initView();
    requestData();
}

void CurrentFBillDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Tests the member instead of calling client(), which would make a client just to cancel it.
    // It is null when no request was sent, as with no signed-in user.
    if (requestClient) requestClient->cancel();
}

void CurrentFBillDetailsViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kPageBackground;
    double y = 70;
    // The first label sits at y 70, the second at 105 and the tenth at 70 + 9 * 35 = 385, so it
    // ends at 415. Each is 30 high, which leaves 5 points between lines.
    for (const PeriodLine& line : kPeriodLines) {
        this->*line.label = UIInitLabel(
            kit::Rect(15, y, line.width, 30),
            LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
            std::string(line.caption), view().get());
        y += 35;
    }
}

void CurrentFBillDetailsViewController::initNavigationBar() {
    setTitle("本期理财账单明细");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CurrentFBillDetailsViewController>(),
                          &CurrentFBillDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CurrentFBillDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

NetWorkClient& CurrentFBillDetailsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<CurrentFBillDetailsViewController>());
    }
    return *requestClient;
}

void CurrentFBillDetailsViewController::requestData() {
    // The signed-in user only decides whether to ask at all; the id that is sent is the userId the
    // page was given.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CurrentFBillDetailsViewController>());
        return;
    }
    client().requestGet(
        kServicePath,
        kit::Parameters{{"OPT", kOperation}, {"body", ""}, {"user_id", userId}, {"billId", billId}},
        kLoadPeriod);
}

void CurrentFBillDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    // Replies without a task or with another tag are dropped before anything is read from them.
    if (!task || !task->hasTag(kLoadPeriod)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // A refused request leaves all ten labels as they are.
        showErrorBanner(replyMessage(answer));
        return;
    }
    for (const PeriodLine& line : kPeriodLines) {
        // With a value shown as 12, the annualRate line reads "年利率: 12". A null repayWay skips the
        // write, while a null annualRate still goes through displayText and rewrites its label.
        const kit::Value value = answer[line.key];
        if (line.keepsCaptionWhenNull && value.isNull()) continue;
        (this->*line.label)->setText(kit::format("%@ %@", line.caption, displayText(value)));
    }
}

void CurrentFBillDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

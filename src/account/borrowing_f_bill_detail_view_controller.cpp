/*
 * Loads one loan and writes it into eight labels. The table kLines drives both steps: initView
 * walks it to create the labels with their captions, and httpResponseSuccess walks it again to put
 * the reply's values after them. The labels must therefore exist before the request goes out, an
 * order that viewDidLoad keeps. The request needs a current user, and leaving the screen cancels
 * it.
 */
#include "account/borrowing_f_bill_detail_view_controller.h"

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

// One line of the screen. The label is a pointer to member, so the constant table can name a field
// without having a controller; this->*line.label then finds it in the instance at hand. The y
// values step by 35 (70, 105, up to 315), which leaves a gap of 5 between labels 30 high. A new
// line needs an entry in the table and a label member.
struct BorrowLine {
    std::shared_ptr<kit::Label> BorrowingFBillDetailViewController::*label;
    double y;
    const char* caption;
    const char* key;
};

// The lines, top to bottom: the caption shown first, and the reply's key
// whose value follows it (after a blank).
constexpr BorrowLine kLines[] = {
    {&BorrowingFBillDetailViewController::borrowTitle, 70, "借款标标题:", "borrowTitle"},
    {&BorrowingFBillDetailViewController::borrowAmount, 105, "借款总额:", "borrowAmount"},
    {&BorrowingFBillDetailViewController::interestSum, 140, "本息合计:", "interestSum"},
    {&BorrowingFBillDetailViewController::borrowNum, 175, "借款期数:", "borrowNum"},
    {&BorrowingFBillDetailViewController::annualRate, 210, "年利率:", "annualRate"},
    {&BorrowingFBillDetailViewController::eachPayment, 245, "每期还款:", "eachPayment"},
    {&BorrowingFBillDetailViewController::paidPeriods, 280, "已还期数:", "paidPeriods"},
    {&BorrowingFBillDetailViewController::remainPeriods, 315, "剩余期限:", "remainPeriods"},
};

}  // namespace

BorrowingFBillDetailViewController::~BorrowingFBillDetailViewController() = default;

void BorrowingFBillDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
    loadData();
}

void BorrowingFBillDetailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is still null when loadData stopped at the login prompt, hence the test.
    if (requestClient) requestClient->cancel();
}

void BorrowingFBillDetailViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kPageBackground;
    for (const BorrowLine& line : kLines) {
        // Assigns through the member pointer: the first entry, for example, creates borrowTitle at
        // y 70.
        this->*line.label = UIInitLabel(
            kit::Rect(15, line.y, 220, 30),
            LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
            std::string(line.caption), view().get());
    }
}

void BorrowingFBillDetailViewController::initNavigationBar() {
    setTitle("借款标详细情况");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowingFBillDetailViewController>(),
                          &BorrowingFBillDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BorrowingFBillDetailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Creates the client on first use and hands out the same one afterwards, so viewWillDisappear
// cancels on the client that sent the request.
std::shared_ptr<NetWorkClient> BorrowingFBillDetailViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The controller owns the client, so the way back is a weak pointer; a strong one would
        // keep both alive in a cycle.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<BorrowingFBillDetailViewController>());
    }
    return requestClient;
}

void BorrowingFBillDetailViewController::loadData() {
    // The current user is just the condition for asking. The id that is sent comes from
    // userIdSent, which returns kId unless a subclass overrides it.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowingFBillDetailViewController>());
        return;
    }
    client()->requestGet(kServicePath,
                         {{"OPT", kOperation}, {"body", ""}, {"id", userIdSent()}, {"billId", billId}},
                         kLoadLoan);
}

void BorrowingFBillDetailViewController::httpResponseSuccess(NetWorkClient&,
                                                             const std::shared_ptr<kit::DataTask>& task,
                                                             const kit::Json& reply) {
    // The tag given to requestGet comes back with the task; a reply without it is not the loan and
    // must not touch the labels.
    if (!task || !task->hasTag(kLoadLoan)) return;
    const kit::Value answer(reply);
    // A refused request shows the server's message and leaves the lines as they were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    for (const BorrowLine& line : kLines) {
        if (auto text = lineText(line.caption, line.key, answer[line.key]))
            (this->*line.label)->setText(*text);
    }
}

// Joins caption and value with a blank: "借款期数:" and 12 give "借款期数: 12". The caption comes from
// kLines and not from the label's present text, so filling a line twice does not pile up values.
std::optional<std::string> BorrowingFBillDetailViewController::lineText(const std::string& caption,
                                                                        const std::string& key,
                                                                        const kit::Value& value) const {
    // Returning nullopt makes the caller skip setText, so the title line stays untouched; other
    // keys with a null value go on to the format below.
    if (key == "borrowTitle" && value.isNull()) return std::nullopt;
    return kit::format("%@ %@", caption, displayText(value));
}

void BorrowingFBillDetailViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

/*
 * Fetches one loan's details and shows them in fixed label rows. The row table gives each row its
 * caption, geometry, target label and reply key, while the subclass's Side gives the operation,
 * the identifier key and the way each row is read; the two are matched by index alone. The labels
 * are built before the request goes out, because a successful reply is written straight into them.
 * With no current user the page starts a re-login instead of asking the server.
 */
#include "transfer/loan_standard_details_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "transfer/to_the_second_length.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// replyText decides first whether there is anything to show. If it gives nothing, the side's
// whenNull is returned whatever the rendering, so an absent rate never ends up as a lone percent
// sign. Otherwise "12.5" read as Percent becomes "12.5%", and 1234.5 read as TwoDecimals becomes
// "1234.50".
std::string renderedLoanValue(const kit::Value& value,
                              const LoanStandardDetailsViewController::Reading& reading) {
    using Rendering = LoanStandardDetailsViewController::Rendering;
    const std::optional<std::string> text = replyText(value);
    if (!text) return reading.whenNull;
    switch (reading.rendering) {
        case Rendering::Described:
            return *text;
        case Rendering::TwoDecimals:
            return kit::format("%.2f", replyDouble(value));
        case Rendering::Percent:
            return *text + "%";
        case Rendering::ToTheSecond:
            return kit::text::substringTo16(*text, kToTheSecondLength);
    }
    // Reached only if the rendering is none of the enumerators above; it falls back to the same
    // text as a missing value.
    return reading.whenNull;
}

}  // namespace

// A row's position is its contract: index i here goes with readings[i] of each side and with
// texts[i] in show(). Moving or inserting a row means changing both sides' readings in the same
// way. Each valueX is kCaptionX plus the caption's width, for example 10 + 135 = 145, so a value
// starts where its caption ends.
const std::array<LoanStandardDetailsViewController::Row, LoanStandardDetailsViewController::kRowCount>&
LoanStandardDetailsViewController::rows() {
    using Page = LoanStandardDetailsViewController;
    static const std::array<Row, kRowCount> all{{
        {"借款标编号:", 90, &Page::borrowid, 100, 160, "borrowid"},
        {"借款人:", 60, &Page::borrowerName, 70, 160, "borrowerName"},
        {"借款标类型:", 90, &Page::borrowType, 100, 160, "borrowType"},
        {"借款标标题:", 90, &Page::borrowTitle, 100, 200, "borrowTitle"},
        {"投标本金:", 75, &Page::bidCapital, 85, 160, "bidCapital"},
        {"年利率:", 60, &Page::annualRate, 70, 160, "annualRate"},
        {"本息合计应收金额:", 135, &Page::interestSum, 145, 160, "interestSum"},
        {"已收金额:", 75, &Page::receivedAmount, 85, 160, "receivedAmount"},
        {"剩余应收款:", 90, &Page::remainAmount, 100, 160, "remain_received_amount"},
        {"还款日期:", 75, &Page::expiryDate, 85, 160, "expiryDate"},
        {"待收本金:", 75, &Page::collectCapital, 85, 160, "collectCapital"},
    }};
    return all;
}

LoanStandardDetailsViewController::~LoanStandardDetailsViewController() = default;

void LoanStandardDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

void LoanStandardDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on first use, so it is still null here if the page went to re-login
    // without sending a request.
    if (requestClient) requestClient->cancel();
}

// The page owns the client, so the client's delegate refers back weakly; a strong reference would
// form a cycle that keeps both alive. Going through this accessor makes sure the delegate is set
// before the first request.
std::shared_ptr<NetWorkClient> LoanStandardDetailsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<LoanStandardDetailsViewController>());
    }
    return requestClient;
}

void LoanStandardDetailsViewController::initData() {
    // Clearing first keeps the captions from doubling if this runs more than once.
    titleArr.clear();
    for (const Row& row : rows()) titleArr.emplace_back(row.caption);
}

void LoanStandardDetailsViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kit::Color::whiteColor();
    const kit::Font font = kit::Font::boldSystemFont(15);
    double y = kFirstRowY;
    for (const Row& row : rows()) {
        UIInitLabel(kit::Rect(kCaptionX, y, row.captionWidth, kRowHeight), LabelLook{.font = font},
                    std::string(row.caption), view().get());
        // The pointer to member stores the new label in the field the row names, and show() later
        // finds it through the same table. Tops run from 90 in steps of 35, so the eleventh row
        // lies at 90 + 10 * 35 = 440.
        this->*row.label = UIInitLabel(kit::Rect(row.valueX, y, row.valueWidth, kRowHeight),
                                       LabelLook{.font = font, .textColor = kit::Color::redColor()},
                                       std::string(), view().get());
        y += kRowStep;
    }
}

void LoanStandardDetailsViewController::initNavigationBar() {
    setTitle(side().title);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<LoanStandardDetailsViewController>(),
                          &LoanStandardDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void LoanStandardDetailsViewController::requestData() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<LoanStandardDetailsViewController>());
        return;
    }
    const Side& shown = side();
    // The kDetails tag travels with the task and is what httpResponseSuccess checks before it
    // reads the reply.
    client()->requestGet(kServicePath,
                         {{"OPT", shown.operation}, {"body", ""}, {shown.identifierKey, identifier()}},
                         kDetails);
}

void LoanStandardDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void LoanStandardDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    if (!task || !task->hasTag(kDetails)) return;
    const kit::Value answer(reply);
    // A refused request shows the server's message and leaves the labels as they were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    const Side& shown = side();
    // All texts are rendered before show() is called, so an override receives the complete set in
    // row order.
    std::array<std::string, kRowCount> texts;
    for (std::size_t index = 0; index < kRowCount; ++index) {
        texts[index] = renderedLoanValue(answer[rows()[index].key], shown.readings[index]);
    }
    show(texts);
}

// Dereferences each label unchecked, so initView must have run; viewDidLoad ensures this by
// calling it before requestData.
void LoanStandardDetailsViewController::show(const std::array<std::string, kRowCount>& texts) {
    for (std::size_t index = 0; index < kRowCount; ++index)
        (this->*rows()[index].label)->setText(texts[index]);
}

void LoanStandardDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

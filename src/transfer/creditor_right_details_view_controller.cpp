/*
 * Runs a page of fixed rows from the Side its subclass returns. viewDidLoad collects the captions,
 * creates the labels and only then sends the request, because the reply handler writes to each
 * row's label without a null check. Layout and reply walk the same rows, so a row added to a Side
 * needs no change here. Leaving the page cancels the client.
 */
#include "transfer/creditor_right_details_view_controller.h"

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

std::string rendered(const kit::Value& value, CreditorRightDetailsViewController::Rendering rendering) {
    using Rendering = CreditorRightDetailsViewController::Rendering;
    switch (rendering) {
        case Rendering::Itself:
            // A number is not converted here: it gives an empty label, unlike under Described.
            return value.isString() ? value.json()->get<std::string>() : std::string();
        case Rendering::Described:
            return displayText(value);
        case Rendering::FloorPrice:
            // A value without reply text ends here, so the unit never appears without a price;
            // 1000 becomes " 1000.00 元".
            if (!replyText(value)) return {};
            return kit::format(" %.2f 元", replyDouble(value));
        case Rendering::ToTheSecond:
            // "2015-01-02 03:04:05.0" is cut to "2015-01-02 03:04:05".
            return kit::text::substringTo16(displayText(value), kToTheSecondLength);
    }
    // All four renderings return above; this covers a value outside the enumerators.
    return {};
}

}  // namespace

CreditorRightDetailsViewController::~CreditorRightDetailsViewController() = default;

void CreditorRightDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

void CreditorRightDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Tests the field rather than calling client(), which would create a client just to cancel it.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> CreditorRightDetailsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The page owns the client, so the delegate goes in as a weak pointer; a strong one would
        // keep both alive in a cycle.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditorRightDetailsViewController>());
    }
    return requestClient;
}

void CreditorRightDetailsViewController::initData() {
    // Emptied first, so a repeated call does not double the captions.
    titleArr.clear();
    for (const Row& row : side().rows) titleArr.emplace_back(row.caption);
}

void CreditorRightDetailsViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kit::Color::whiteColor();
    const kit::Font font = kit::Font::boldSystemFont(15);
    double y = kFirstRowY;
    for (const Row& row : side().rows) {
        UIInitLabel(kit::Rect(kCaptionX, y, row.captionWidth, kRowHeight), LabelLook{.font = font},
                    std::string(row.caption), view().get());
        // row.label is a pointer to member, so the new label lands in whichever field the row
        // names. Fields that no row names stay null.
        this->*row.label = UIInitLabel(kit::Rect(row.valueX, y, row.valueWidth, kRowHeight),
                                       LabelLook{.font = font, .textColor = kit::Color::redColor()},
                                       std::string(), view().get());
        // The third row, for example, sits at 95 + 2 * 40 = 175.
        y += kRowStep;
    }
}

void CreditorRightDetailsViewController::initNavigationBar() {
    setTitle(side().title);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CreditorRightDetailsViewController>(),
                          &CreditorRightDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CreditorRightDetailsViewController::requestData() {
    const Side& shown = side();
    const std::string id = identifier();
    // A missing user stops both kinds of page, while an empty identifier does so only where the
    // Side sets needsIdentifier. Nothing is sent after the prompt.
    if (!currentUser() || (shown.needsIdentifier && id.empty())) {
        ReLogin::outTheTimeRelogin(sharedAs<CreditorRightDetailsViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", shown.operation}, {"body", ""}, {shown.identifierKey, id}},
                         kDetails);
}

void CreditorRightDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CreditorRightDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                             const std::shared_ptr<kit::DataTask>& task,
                                                             const kit::Json& reply) {
    // Only a task tagged kDetails, the tag requestData sends with, may touch the labels.
    if (!task || !task->hasTag(kDetails)) return;
    const kit::Value answer(reply);
    // A refused request shows the server's message and returns before the rows are read, so the
    // labels keep their text.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Each row picks its own member of the reply and its own rendering; a missing member blanks
    // that label alone.
    for (const Row& row : side().rows) (this->*row.label)->setText(rendered(answer[row.key], row.rendering));
}

void CreditorRightDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

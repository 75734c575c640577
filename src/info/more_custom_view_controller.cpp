/*
 * Shows a logo above a white band whose label carries the hotline number. viewDidLoad() builds the
 * views once, and each appearance then sends a request through one client that is kept for the
 * page's lifetime. The reply comes back through the delegate methods, which either fill the label
 * or show an error banner; leaving the page cancels what is still under way.
 */
#include "info/more_custom_view_controller.h"

#include "info/info_page_look.h"
#include "kit/foundation/format.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kLogoSide = 80;
constexpr double kCustomLogoTop = 80;
// Less than half of kLogoSide (40), so the logo becomes a rounded square and not a circle.
constexpr double kLogoCorner = 30;
// The logo ends at 80 + 80 = 160, so the band starts 14 below it.
constexpr double kBandTop = 174;
constexpr double kBandHeight = 40;
}  // namespace

MoreCustomViewController::~MoreCustomViewController() = default;

void MoreCustomViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    dressInfoPage(*this, "客服热线");
    installInfoBackItem(sharedAs<MoreCustomViewController>(), &MoreCustomViewController::backClick);

    auto page = view();
    const double width = page->bounds().width();
    logoView = kit::Button::withType(kit::ButtonType::Custom);
    // Centres the logo: on a page 320 wide it starts at (320 - 80) / 2 = 120.
    logoView->setFrame(kit::Rect((width - kLogoSide) / 2, kCustomLogoTop, kLogoSide, kLogoSide));
    logoView->layer.cornerRadius = kLogoCorner;
    // Without the clipping the background image would keep its square corners.
    logoView->layer.masksToBounds = true;
    logoView->setBackgroundImage(kit::Image::named("default_head"), kit::ControlState::Normal);
    page->addSubview(logoView);

    const kit::Rect band(0, kBandTop, width, kBandHeight);
    auto white = kit::make<kit::View>(band);
    white->backgroundColor = kit::Color::whiteColor();
    page->addSubview(white);
    // Shares the band's rectangle and is made after the white view, so the text lies on top of it.
    customerLabel =
        UIInitLabel(band, LabelLook{.alignment = kit::TextAlignment::Center, .background = std::nullopt},
                    std::nullopt, page.get());
}

void MoreCustomViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The page owns the client, so the client refers back weakly; a strong reference would
        // keep both alive for good.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MoreCustomViewController>());
    }
    // The operation number is given twice, as the OPT text and as kRequestHotline, and the two
    // have to stay equal.
    requestClient->requestGet(kServicePath, {{"OPT", "128"}, {"body", ""}}, kRequestHotline);
}

void MoreCustomViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void MoreCustomViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void MoreCustomViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                   const kit::Json& reply) {
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        // A refused reply leaves the label as it was, so a number from an earlier appearance stays
        // visible.
        showErrorBanner(replyMessage(root));
        return;
    }
    customerLabel->setText(kit::format("客服热线: %@", displayText(root["hotline"])));
}

void MoreCustomViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

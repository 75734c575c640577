/*
 * Shows the page at urlStr in a web view, under a bar with a title and a back arrow. The parts are
 * built when the view loads and urlStr is read just then, so changing it later does not alter the
 * page shown.
 */
#include "home/ad_web_view_controller.h"

#include "kit/foundation/bundle.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/blue_bar_look.h"
#include "screen/web_address.h"

namespace mw {

namespace {

// Gives an empty title when the info list is missing or its name is not a string.
std::string displayName() {
    const auto info = kit::Bundle::main().propertyList("info");
    if (!info) return {};
    const kit::Value name = kit::Value(*info)["CFBundleDisplayName"];
    return name.isString() ? name.json()->get<std::string>() : std::string();
}

}  // namespace

AdWebViewController::~AdWebViewController() = default;

void AdWebViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void AdWebViewController::initNavigationBar() {
    setTitle(displayName());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AdWebViewController>(), &AdWebViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AdWebViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    webView = kit::make<kit::WebView>(kit::Rect(0, 0, page->frame().width(), page->frame().height()));
    webView->scalesPageToFit = true;
    webView->userInteractionEnabled = true;
    // The frame is taken from the view's size at load time; the flexible sides let it follow later
    // size changes.
    webView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    // Installed before the load below, so that it is in place for the first request.
    webGuard_ = WebSchemeGuard::guard(*webView);
    page->addSubview(webView);
    loadWebAddress(*webView, urlStr);
}

void AdWebViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void AdWebViewController::backClick() {
    // Does nothing when the controller is not inside a navigation controller.
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw

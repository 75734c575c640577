/*
 * Shows a partner's page in a web view under the partner's name. The opener must set url and
 * titleName before the view loads, since both are read only then.
 */
#include "info/partners_web_view_controller.h"

#include "info/info_page_look.h"
#include "kit/foundation/url_check.h"
#include "kit/ui/navigation_controller.h"
#include "screen/theme.h"
#include "screen/web_address.h"

namespace mw {

PartnersWebViewController::~PartnersWebViewController() = default;

void PartnersWebViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void PartnersWebViewController::initView() {
    initNavigationBar();
    initContentView();
}

void PartnersWebViewController::initNavigationBar() {
    dressInfoPage(*this, titleName);
    installInfoBackItem(sharedAs<PartnersWebViewController>(), &PartnersWebViewController::backClick);
}

void PartnersWebViewController::initContentView() {
    webView = kit::make<kit::WebView>(view()->bounds());
    webView->backgroundColor = kPageBackground;
    webView->scalesPageToFit = true;
    webView->userInteractionEnabled = true;
    // Put in place before the first load, so that the guard is there from the first address on.
    webGuard_ = WebSchemeGuard::guard(*webView);
    view()->addSubview(webView);
    // With a text that fails this check nothing is loaded: the page stays empty, while the title
    // and the back button still work.
    if (kit::isAddressText(url)) loadWebAddress(*webView, url);
}

void PartnersWebViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw

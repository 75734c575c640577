/*
 * Fetches one help article and shows its HTML in a web view. The request goes out from
 * initWithName(), which may run before the view is loaded, so the reply handler makes sure that
 * the web view exists before it uses it. A refused reply or a network error ends in a banner, and
 * leaving the page cancels the request.
 */
#include "info/more_help_detail_view_controller.h"

#include "info/info_page_look.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

MoreHelpDetailViewController::~MoreHelpDetailViewController() = default;

void MoreHelpDetailViewController::initWithName(const std::string&, const std::string& articleId) {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // sharedAs() needs an object already held by a shared pointer, which is why this is not
        // done in a constructor. The weak reference avoids an ownership cycle with the client.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MoreHelpDetailViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", "76"}, {"body", ""}, {"id", articleId}},
                              kRequestArticle);
}

void MoreHelpDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initNavigationBar();
    initContent();
}

void MoreHelpDetailViewController::initNavigationBar() {
    dressInfoPage(*this, "帮助中心");
    installInfoBackItem(sharedAs<MoreHelpDetailViewController>(), &MoreHelpDetailViewController::backClick,
                        kBackTag);
}

void MoreHelpDetailViewController::initContent() {
    webView = kit::make<kit::WebView>(view()->bounds());
    webView->backgroundColor = kPageBackground;
    // Links in an article open in place, within the web-address rule.
    webGuard_ = WebSchemeGuard::guard(*webView);
    view()->addSubview(webView);
}

void MoreHelpDetailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void MoreHelpDetailViewController::backClick(kit::BarButtonItem& sender) {
    if (sender.tag != kBackTag) return;
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void MoreHelpDetailViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Json& reply) {
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    // Asking for the view loads it if that has not happened yet, which runs viewDidLoad() and so
    // initContent(); without this, webView could still be null on the next line.
    view();
    webView->loadHTMLString(displayText(root["content"]));
}

void MoreHelpDetailViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

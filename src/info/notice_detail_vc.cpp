/*
 * Shows one notice in a web view that fills the screen below the bars. viewDidLoad builds the
 * address from contentId and starts loading, and the delegate method then rules on each address
 * the page wants to open.
 */
#include "info/notice_detail_vc.h"

#include "kit/foundation/encoding.h"
#include "kit/ui/application.h"
#include "net/server_settings.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/web_address.h"

namespace mw {

NoticeDetailVC::~NoticeDetailVC() = default;

// Only the id is escaped, so a character such as "&" in it stays part of the value instead of
// starting another parameter.
std::string NoticeDetailVC::noticeAddress(const std::string& baseAddress, const std::string& contentId) {
    return baseAddress + kPagePath + kit::percentEscape(contentId);
}

void NoticeDetailVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("公告详情");
    view()->backgroundColor = kPageBackground;
    const kit::Size screen = mainScreenSize();
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    webView = kit::make<kit::WebView>(kit::Rect(0, 0, screen.width, applicationHeight - 44));
    webView->scalesPageToFit = true;
    webView->delegate = std::static_pointer_cast<kit::WebViewDelegate>(sharedAs<NoticeDetailVC>());
    view()->addSubview(webView);
    // Read once here, so contentId must be set before the view loads.
    loadWebAddress(*webView, noticeAddress(serverBaseAddress(), contentId));
}

bool NoticeDetailVC::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                kit::WebViewNavigationType) {
    return isWebAddress(request.url);
}

}  // namespace mw

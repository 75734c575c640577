/*
 * Makes a guard the delegate of a web view, so that a load starts only for "about:blank" or an
 * address that isWebAddress accepts.
 */
#include "common/web_scheme_guard.h"

#include "common/web_address.h"

namespace mw {

WebSchemeGuard::~WebSchemeGuard() = default;

std::shared_ptr<WebSchemeGuard> WebSchemeGuard::guard(kit::WebView& webView) {
    auto guard = std::make_shared<WebSchemeGuard>();
    webView.delegate = guard;
    return guard;
}

bool WebSchemeGuard::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                kit::WebViewNavigationType) {
    return request.url == "about:blank" || isWebAddress(request.url);
}

}  // namespace mw

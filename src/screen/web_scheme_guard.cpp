#include "screen/web_scheme_guard.h"

#include "screen/web_address.h"

namespace mw {

WebSchemeGuard::~WebSchemeGuard() = default;

std::shared_ptr<WebSchemeGuard> WebSchemeGuard::guard(kit::WebView& webView) {
    auto guard = std::make_shared<WebSchemeGuard>();
    webView.delegate = guard;
    return guard;
}

bool WebSchemeGuard::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                kit::WebViewNavigationType type) {
    return allows(request, type);
}

bool WebSchemeGuard::allows(const kit::WebRequest& request, kit::WebViewNavigationType type) {
    if (request.url != "about:blank") return isWebAddress(request.url);
    // The screen's own HTML (and its reload or history step) is asked about
    // as "about:blank"; a link or form in a page leading there would only
    // wipe the text the screen showed.
    return type != kit::WebViewNavigationType::LinkClicked &&
           type != kit::WebViewNavigationType::FormSubmitted &&
           type != kit::WebViewNavigationType::FormResubmitted;
}

}  // namespace mw

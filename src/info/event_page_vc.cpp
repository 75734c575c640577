/*
 * Opens a server page for the current user in a web view. viewDidLoad() builds the view and loads
 * pageAddress(), and every navigation the view asks about then passes through
 * shouldStartLoadWithRequest().
 */
#include "info/event_page_vc.h"

#include "kit/foundation/encoding.h"
#include "kit/ui/application.h"
#include "net/server_settings.h"
#include "screen/theme.h"
#include "screen/web_address.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

EventPageVC::EventPageVC(std::string pageTitle, std::string path)
    : pageTitle_(std::move(pageTitle)), path_(std::move(path)) {}

EventPageVC::~EventPageVC() = default;

void EventPageVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(pageTitle_);
    view()->backgroundColor = kPageBackground;
    auto& app = kit::Application::shared();
    const double height = app.mainScreenSize().height - kit::Application::statusBarHeight - 44;
    webView = kit::make<kit::WebView>(kit::Rect(0, 0, app.mainScreenSize().width, height));
    webView->scalesPageToFit = true;
    // Set before the load below, so the first request is put to the delegate too.
    webView->delegate = std::weak_ptr<kit::WebViewDelegate>(sharedAs<EventPageVC>());
    view()->addSubview(webView);
    loadWebAddress(*webView, pageAddress());
}

std::string EventPageVC::pageAddress() const {
    // Reads the user id at each call. Escaping keeps a character such as & in the id from starting
    // another parameter.
    return serverBaseAddress() + path_ + "?userId=" + kit::percentEscape(currentUserId());
}

bool EventPageVC::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                             kit::WebViewNavigationType) {
    return isWebAddress(request.url);
}

}  // namespace mw

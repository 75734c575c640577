/*
 * Loads an HTML fragment from the server and shows it in a web view. viewDidLoad() builds the
 * view, each appearance sends the request, and the reply comes back through the HTTPClientDelegate
 * methods, which either load the fixed-up HTML or show a banner. Leaving the page cancels the
 * request.
 */
#include "info/company_introduction_view_controller.h"

#include "common/html_fix_up.h"
#include "info/info_page_look.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

namespace {
// The pictures leave this much of the page's width free.
constexpr double kPictureMargin = 20;
}  // namespace

CompanyIntroductionViewController::~CompanyIntroductionViewController() = default;

void CompanyIntroductionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    dressInfoPage(*this, "关于我们");
    installInfoBackItem(sharedAs<CompanyIntroductionViewController>(),
                        &CompanyIntroductionViewController::backClick);
    webView = kit::make<kit::WebView>(view()->bounds());
    webView->backgroundColor = kPageBackground;
    // Attached before anything is loaded, since the first request goes out only in
    // viewWillAppear(). The member keeps the guard for as long as this controller lives.
    webGuard_ = WebSchemeGuard::guard(*webView);
    view()->addSubview(webView);
}

void CompanyIntroductionViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // One client serves all appearances. It is owned here and points back only weakly, so the two
    // do not keep each other alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CompanyIntroductionViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", "77"}, {"body", ""}}, kRequestIntroduction);
}

void CompanyIntroductionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void CompanyIntroductionViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CompanyIntroductionViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>&,
                                                            const kit::Json& reply) {
    const kit::Value root(reply);
    // A refused request changes nothing in the web view: HTML from an earlier appearance stays
    // under the banner.
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    // A null (or otherwise not textual) content leaves the page as it was.
    const auto content = root["content"];
    if (!content.isString()) return;
    HTMLFixUp how;
    // Taken from the view's present width, not the one at load time: a page 375 pt wide gives
    // pictures 355 pt.
    how.width = view()->bounds().width() - kPictureMargin;
    webView->loadHTMLString(fixUpHTML(content.json()->get<std::string>(), serverBaseAddress(), how));
}

void CompanyIntroductionViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw

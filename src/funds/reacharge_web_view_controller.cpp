/*
 * Shows a server page for the current user inside a web view. Loading the screen dresses the
 * navigation bar, builds the web view with its link guard, and only then checks for a user: with
 * one it loads the address made by rechargeAddress(), without one it prompts for log-in.
 */
#include "funds/reacharge_web_view_controller.h"

#include "kit/foundation/encoding.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "net/server_settings.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "user/current_user.h"

namespace mw {

ReachargeWebViewController::~ReachargeWebViewController() = default;

std::string ReachargeWebViewController::rechargeAddress(const std::string& userId) {
    // For the user id 42 the result is the server's base address followed by
    // /front/account/recharge?id=42. Escaping keeps characters such as & or # in an id from ending
    // the value early.
    return serverBaseAddress() + kPagePath + kit::percentEscape(userId);
}

void ReachargeWebViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void ReachargeWebViewController::initData() {}

void ReachargeWebViewController::initNavigationBar() {
    setTitle("充   值");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ReachargeWebViewController>(), &ReachargeWebViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ReachargeWebViewController::initView() {
    // Done before the user check below, so the back arrow is there even when no page loads.
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    webView = kit::make<kit::WebView>(kit::Rect(0, 0, page->frame().width(), page->frame().height()));
    webView->scalesPageToFit = true;
    webView->userInteractionEnabled = true;
    // In place before loadRequest(), so the first load is covered too. webGuard_ holds the guard
    // as long as the screen lives.
    webGuard_ = WebSchemeGuard::guard(*webView);
    page->addSubview(webView);

    activityView = kit::make<kit::ActivityIndicatorView>(kit::ActivityIndicatorViewStyle::White);
    activityView->setFrame(kit::Rect(0, 0, 32, 32));
    activityView->setCenter(page->center());
    webView->addSubview(activityView);

    // The page is the current user's: without one there is nothing to load.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ReachargeWebViewController>());
        return;
    }
    webView->loadRequest(kit::WebRequest(rechargeAddress(currentUserId())));
}

void ReachargeWebViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

}  // namespace mw

/*
 * Loads the authorisation page of the current user into a web view that fills the area below the
 * status and navigation bars. viewDidLoad hands over to createView, which sets the delegate before
 * it loads the address, so shouldStartLoadWithRequest can judge requests from the first one on.
 */
#include "funds/authorise_baofoo_vc.h"

#include "kit/foundation/encoding.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "net/server_settings.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/web_scheme_guard.h"
#include "user/current_user.h"

namespace mw {

AuthoriseBaofooVC::~AuthoriseBaofooVC() = default;

std::string AuthoriseBaofooVC::authorisationAddress(const std::string& userId) {
    // The id is escaped because a raw "&" would end the value: "a&b" would reach the server as
    // userId "a" plus a second parameter.
    return serverBaseAddress() + kPagePath + "?userId=" + kit::percentEscape(userId);
}

void AuthoriseBaofooVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    createView();
}

void AuthoriseBaofooVC::createView() {
    setTitle("宝付授权");
    const kit::Size screen = mainScreenSize();
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    // 44 points go to the navigation bar: with a 20-point status bar, a 568-point screen leaves
    // 504.
    authorWebV = kit::make<kit::WebView>(kit::Rect(0, 0, screen.width, applicationHeight - 44));
    authorWebV->delegate = std::static_pointer_cast<kit::WebViewDelegate>(sharedAs<AuthoriseBaofooVC>());
    authorWebV->scalesPageToFit = true;
    view()->addSubview(authorWebV);
    authorWebV->loadRequest(kit::WebRequest(authorisationAddress(currentUserId())));
}

void AuthoriseBaofooVC::initNavigationBar() {
    setTitle("宝付授权");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AuthoriseBaofooVC>(), &AuthoriseBaofooVC::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AuthoriseBaofooVC::backClick() {
    // Drops every screen above the root, not just this one.
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

bool AuthoriseBaofooVC::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                   kit::WebViewNavigationType type) {
    return WebSchemeGuard::allows(request, type);
}

}  // namespace mw

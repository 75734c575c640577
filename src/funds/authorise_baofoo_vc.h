#pragma once

#include <memory>
#include <string>

#include "kit/ui/web_view.h"
#include "screen/base_vc.h"

namespace mw {

// "宝付授权": the server's authorisation page for the escrow account, shown
// after a registration. Back pops to the registration form.
class AuthoriseBaofooVC : public BaseVC, public kit::WebViewDelegate {
  public:
    static constexpr const char* kPagePath = "/authorization";

    ~AuthoriseBaofooVC() override;

    // The authorisation page of the user `userId` (the id escaped as a query value).
    static std::string authorisationAddress(const std::string& userId);

    void viewDidLoad() override;
    void createView();
    // The blue bar with its own back arrow; nothing calls it.
    void initNavigationBar();
    // Pops to the container's root.
    void backClick();

    // WebViewDelegate: the page's links open only web addresses.
    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;

    std::shared_ptr<kit::WebView> authorWebV;
};

}  // namespace mw

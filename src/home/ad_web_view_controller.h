#pragma once

#include <memory>
#include <string>

#include "kit/ui/web_view.h"
#include "screen/blue_bar_look.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// The web page a banner opens: the application's name as its title on a blue
// bar, a back arrow, and the page at urlStr filling the screen. The page
// reports nothing: a bad address simply shows an empty page. The address
// comes from the server's banner list, so only a web address is loaded and
// the page's own links stay on the web.
class AdWebViewController : public PlainViewController {
  public:
    ~AdWebViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void initNavigationBar();
    void backClick();

    // Set before the page is pushed.
    std::string urlStr;
    std::shared_ptr<kit::WebView> webView;

  private:
    BlueBarLook barLook_;
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

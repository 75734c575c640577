#pragma once

#include <memory>
#include <string>

#include "kit/ui/web_view.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// One partner's web page, loaded once from `url`. A text that forms no web
// address (blanks, non-ASCII characters, another scheme) leaves it blank.
class PartnersWebViewController : public PlainViewController {
  public:
    ~PartnersWebViewController() override;

    // ---- Set by the opener
    std::string url;
    std::string titleName;

    void viewDidLoad() override;
    void initView();
    void initNavigationBar();
    void initContentView();
    // Pops.
    void backClick();

    std::shared_ptr<kit::WebView> webView;

  private:
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

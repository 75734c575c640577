#pragma once

#include <memory>
#include <string>

#include "kit/ui/web_view.h"
#include "screen/base_vc.h"

namespace mw {

// "公告详情": one notice as the server's own page, "/m/appSiteNotice" with the
// notice's id as an escaped query value. The page may follow its links on
// the web only; a link to any other scheme is refused.
class NoticeDetailVC : public BaseVC, public kit::WebViewDelegate {
  public:
    static constexpr const char* kPagePath = "/m/appSiteNotice?noticeId=";

    ~NoticeDetailVC() override;

    // The notice page under `baseAddress`.
    static std::string noticeAddress(const std::string& baseAddress, const std::string& contentId);

    void viewDidLoad() override;

    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType navigationType) override;

    // Set by the list before the screen is pushed.
    std::string contentId;
    std::shared_ptr<kit::WebView> webView;
};

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// "帮助中心", third level: one help article (operation 76), an HTML text asked
// for once, as soon as the article is given.
class MoreHelpDetailViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr int kRequestArticle = 76;
    // The tag of the back item, the one sender backClick pops for.
    static constexpr int kBackTag = 1;

    ~MoreHelpDetailViewController() override;

    // Sends the request for the article `articleId` at once; the name is not shown.
    void initWithName(const std::string& name, const std::string& articleId);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initNavigationBar();
    void initContent();
    // Pops when the sender is the back item.
    void backClick(kit::BarButtonItem& sender);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::shared_ptr<kit::WebView> webView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

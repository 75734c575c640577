#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// An agreement the server keeps as HTML, shown in a web view. The opener
// names it by the operation that answers with it ("8" the user registration
// agreement, "27" the VIP agreement). The text is fetched once, when the
// page loads; nobody needs to be logged in to read it. A link in the text
// opens only a web address.
class MemberProtocolViewController : public BaseVC, public HTTPClientDelegate {
  public:
    // The one request the page sends, carried by its task's tag.
    static constexpr int kRequestAgreement = 1;

    ~MemberProtocolViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Set by the opener before the page shows: the operation whose reply holds the text.
    std::string opt;
    std::shared_ptr<kit::WebView> webView;
    // Made on the first send.
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initContentView();
    void backToSuperView() override;
    void butClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

  private:
    // Takes away the HUD of the load, if it is still this page's.
    void endLoading();

    std::shared_ptr<WebSchemeGuard> webGuard_;
    // Whether the HUD up is the one this page put up for its load.
    bool loading_ = false;
};

}  // namespace mw

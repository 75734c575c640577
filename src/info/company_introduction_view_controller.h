#pragma once

#include <memory>

#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// "关于我们": the company introduction the server keeps as an HTML fragment
// (operation 77), asked for at every appearance. Its root-relative pictures
// are pointed at the server and sized to the page before it is shown.
class CompanyIntroductionViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr int kRequestIntroduction = 77;

    ~CompanyIntroductionViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pops.
    void backClick();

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

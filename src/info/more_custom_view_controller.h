#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "客服热线": the customer-service number as the server gives it (operation
// 128), asked for again every time the page comes into view.
class MoreCustomViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr int kRequestHotline = 128;

    ~MoreCustomViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pops.
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::shared_ptr<kit::Button> logoView;
    std::shared_ptr<kit::Label> customerLabel;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

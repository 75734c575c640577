#pragma once

#include <memory>

#include "app/basic_view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// The Home tab root. So far it only asks for the home list (banners and
// recommended bids) when it loads; the page that shows them comes with the
// home-page work.
class HomeViewController : public BasicViewController, public HTTPClientDelegate {
  public:
    // The kinds of request the page sends, carried as the task's tag.
    static constexpr int kRequestHomeList = 1;

    ~HomeViewController() override;

    void viewDidLoad() override;

    void initData();
    // Asks for the home list.
    void requestData();

    // The page's own request client, delegate = the page.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

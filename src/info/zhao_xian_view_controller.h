#pragma once

#include <memory>
#include <vector>

#include "info/more_about_us.h"
#include "kit/ui/table_view.h"
#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// "招贤纳士": the job openings the server keeps as HTML (operation 125),
// asked for at every appearance and shown as received. It answers a table's
// questions for the "aboutus_list" entries, though it makes no table.
class ZhaoXianViewController : public PlainViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public HTTPClientDelegate {
  public:
    static constexpr int kRequestOpenings = 125;
    static constexpr int kBackTag = 1;
    static constexpr double kRowHeight = 250;

    ~ZhaoXianViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initView();
    void initNavigationBar();
    void initContentView();
    // Pops.
    void backClick();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::shared_ptr<kit::WebView> hiringWebView;
    std::vector<MoreAboutUs> collectionArrays;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

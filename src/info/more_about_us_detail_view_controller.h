#pragma once

#include <memory>
#include <string>
#include <vector>

#include "info/more_about_us.h"
#include "kit/ui/table_view.h"
#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// A staff page ("管理团队" with operation 78, "专家顾问" with 79): an HTML page
// the server keeps, its site-relative pictures pointed at the server. It
// also holds a table of the "aboutus_list" staff entries that it does not
// show.
class MoreAboutUsDetailViewController : public PlainViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate,
                                        public HTTPClientDelegate {
  public:
    static constexpr int kRequestPage = 1;
    static constexpr int kBackTag = 1;
    static constexpr double kRowHeight = 200;

    ~MoreAboutUsDetailViewController() override;

    // Titles the page `name`, reads the staff entries and sends operation
    // `optId` at once, before the page is shown.
    void initWithName(const std::string& name, const std::string& optId);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initView();
    void initNavigationBar();
    void initContentView();
    // Pops.
    void backClick();

    // The staff table (off screen).
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::vector<MoreAboutUs> collectionArrays;
    std::shared_ptr<kit::WebView> aboutUsWeb;
    std::shared_ptr<kit::TableView> aboutUsTableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw

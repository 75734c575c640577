#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "info/more_about_us.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "合作伙伴": the platform's partners (operation 126), asked for at every
// appearance; a row opens the partner's own web page.
class PartnersViewController : public PlainViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public HTTPClientDelegate {
  public:
    static constexpr int kRequestPartners = 126;
    static constexpr int kBackTag = 1;
    static constexpr double kRowHeight = 300;

    ~PartnersViewController() override;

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
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The partners of the last successful reply; none before the first.
    std::optional<std::vector<MoreAboutUs>> collectionArrays;
    std::shared_ptr<kit::TableView> aboutUsTableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

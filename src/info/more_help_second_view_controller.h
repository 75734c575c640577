#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "帮助中心", second level: the article titles of one column (operation 75),
// asked for once, as soon as the column is given; a title opens its article.
class MoreHelpSecondViewController : public PlainViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public HTTPClientDelegate {
  public:
    static constexpr int kRequestTitles = 75;
    static constexpr double kRowHeight = 55;

    ~MoreHelpSecondViewController() override;

    // Sends the request for the column `columnId` at once; the name is not shown.
    void initWithName(const std::string& name, const std::string& columnId);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initBar();
    void initContent();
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

    // The article titles and identifiers, index-aligned.
    std::vector<std::string> titleArrays;
    std::vector<std::string> idArrays;
    std::shared_ptr<kit::TableView> helpTableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw

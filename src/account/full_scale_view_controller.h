#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_list.h"
#include "screen/plain_view_controller.h"
#include "screen/tender.h"

namespace mw {

// The bids the lender has invested in that still wait to be fully
// subscribed, titled "等待满标的理财标" (operation 41), one per section: the
// title, the type picture, the audit materials missing and not passed, and the
// progress in a round badge. No control asks for more than the first page. A
// row opens the bid.
//
// Presented inside its own navigation container: back dismisses it, and it
// pushes the bid onto that container.
class FullScaleViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "等待满标的理财标";
    static constexpr const char* kOperation = "41";
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kBadgeImage = "round_back";
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    // The kinds of page request: a pull-down's page 1 replaces the list, a
    // further page is added after it.
    static constexpr int kPullDown = 1;
    static constexpr int kPullUp = 2;

    ~FullScaleViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    void headerRereshing();
    // The next page; no control sends it.
    void footerRereshing();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The progress badge's text: the percentage cut to a whole number.
    static std::string progressText(double loanSchedule);

    // The bids in reply order, one section each.
    std::vector<Tender> dataArrays;
    PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
    // The reply's "totalNum".
    std::int64_t total = 0;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
};

}  // namespace mw

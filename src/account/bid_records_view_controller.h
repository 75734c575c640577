#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/bid_records.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The lender's tenders, titled "我的投标记录" (operation 40), page by page, one
// per section: the amount, the date, the bid's number and the state of the
// creditor right the tender created. A row opens the bid.
//
// Presented inside its own navigation container: back dismisses it, and it
// pushes the bid onto that container.
class BidRecordsViewController : public PlainViewController,
                                 public HTTPClientDelegate,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "我的投标记录";
    static constexpr const char* kOperation = "40";
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    // Set just before a pull-down and a pull-up are sent.
    static constexpr std::int64_t kPullDown = 1;
    static constexpr std::int64_t kPullUp = 2;

    ~BidRecordsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    // The first page, replacing the list.
    void headerRereshing();
    // The page after the last one loaded, added after it; nothing while a
    // page is out.
    void footerRereshing();

    // HTTPClientDelegate.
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

    PagedRows<BidRecords> list{[this](const PageCursor::Page& page) { return requestData(page); },
                               [this](const kit::Value& reply) { return readPage(reply); }};
    // The tenders in reply order, one section each.
    std::vector<BidRecords>& collectionArrays = list.rows();
    // The pages read into the list that shows.
    const PageCursor& cursor = list.cursor();
    // kPullDown or kPullUp while a request is on its way; the reply's
    // "totalNum" once it has answered.
    std::int64_t total = 0;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // The tenders of a page, and the total the server counts.
    std::optional<std::vector<BidRecords>> readPage(const kit::Value& reply);
};

}  // namespace mw

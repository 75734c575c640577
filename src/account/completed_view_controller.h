#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/financial_complete.h"
#include "kit/ui/view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "已完成的理财标": the lender's investments whose bids are repaid in full,
// one per section (operation 44). A row tap folds a summary panel open under
// the row; a tap on the panel opens the bid's detail. Shown in a navigation
// container of its own: back dismisses it.
//
// The rows are drawn when a page is read, so a row always opens the bid it
// shows; a refresh indicator stops at the answer or the failure.
class CompletedViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "44";
    // The kinds of page request: a refresh's page 1 replaces the rows, a
    // load-more's page adds to them.
    static constexpr int kRefresh = 1;
    static constexpr int kLoadMore = 2;
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;
    static constexpr double kPanelHeight = 135;
    // The bid detail's state for a completed investment.
    static constexpr std::int64_t kDetailState = 5;

    ~CompletedViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // Page 1 again.
    void headerRereshing();
    // The next page; no control sends it.
    void footerRereshing();
    // Opens the detail of the bid whose panel was opened last.
    void tapClick();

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

    // The summary under a record's row, `width` wide.
    static std::shared_ptr<kit::View> summaryPanel(const FinancialComplete& record, double width);

    PagedRows<FinancialComplete> list{[this](const PageCursor::Page& page) { return requestData(page); },
                                      [](const kit::Value& reply) {
                                          return rowsOf<FinancialComplete>(reply["list"],
                                                                           &FinancialComplete::fromRow);
                                      }};
    // The rows in reply order, one section each.
    std::vector<FinancialComplete>& dataArrays = list.rows();
    // The bid of the panel opened last ("%ld"); empty at first.
    std::string borrowID;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
};

}  // namespace mw

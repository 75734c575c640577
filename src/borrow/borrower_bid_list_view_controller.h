#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/color.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

class BorrowingDetailsViewController;

// The borrower's own bids at one stage, page by page, one per section; a row
// opens the bid's detail. `Record` is how a row is kept (read by its
// `fromBidListRow`), `Cell` the row that shows it; the stages differ in the
// Stage below and in how a row is drawn and handed to the detail.
//
// Presented inside its own navigation container: back dismisses it, and it
// pushes the detail onto that container. The pages are counted by a
// PageCursor: page 1 replaces the rows, a later page is added after them, a
// page that failed or was refused is asked for again by the next pull-up, and
// a page of the list before a pull-down is dropped when it comes. The pull-up
// never runs out: a page past the end adds nothing and the next pull asks for
// the one after it.
template <class Record, class Cell>
class BorrowerBidListViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    // A stage that redraws on the clock does so this long after asking.
    static constexpr double kReloadDelay = 1.5;

    struct Stage {
        const char* title;
        const char* operation;
        kit::Color background;
        // Also redrawn kReloadDelay after each request, whatever the answer.
        bool reloadsOnTimer;
        // Shown in the type picture until it arrives; nullptr for none.
        const char* placeholder;
    };

    explicit BorrowerBidListViewController(Stage stage);
    ~BorrowerBidListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    // Page 1, replacing the rows when it answers.
    void headerRereshing();
    // The page after the last one received, added after the rows; nothing
    // while a page is out (its reply ends the pull).
    void footerRereshing();

    // HTTPClientDelegate.
    void startRequest() override {}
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

    const Stage& stage() const { return stage_; }

    PagedRows<Record> list{[this](const PageCursor::Page& page) { return requestData(page); },
                           [this](const kit::Value& reply) { return readPage(reply); }};
    // The bids in reply order, page after page, one section each.
    std::vector<Record>& dataArrays = list.rows();
    // The pages read into the rows that show.
    const PageCursor& cursor = list.cursor();
    // The reply's "totalNum".
    std::int64_t total = 0;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    // What the stage shows of `record` beyond the title and the type picture.
    virtual void fill(Cell& cell, const Record& record) const = 0;
    // What the stage tells the detail of the tapped bid.
    virtual void handOver(BorrowingDetailsViewController& detail, const Record& record) const = 0;

  private:
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // The bids of a page, and the total the server counts.
    std::optional<std::vector<Record>> readPage(const kit::Value& reply);
    void reloadList();

    Stage stage_;
};

}  // namespace mw

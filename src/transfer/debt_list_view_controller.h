#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/month_sections.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"
#include "transfer/debt_management.h"
#include "transfer/debt_management_cell.h"

namespace mw {

// A tab of the creditor-right container: the user's rights of one kind,
// page by page from pull-down (page 1) and pull-up (the next page), one
// section per month in the order the months were first met, a row without a
// date under the month "". A row opens the page of its status. What differs
// between the two tabs is a Setup.
//
// Every request carries its page of the page cursor: a pull-down, a notice's
// reload or the first load starts a new list, and a page asked for by an
// earlier list is dropped when it comes. Only a successful reply with a list
// changes the rows: page 1 replaces them, a later page adds to them. A
// refusal (its message in a banner), a failure, a missing network ("无可用网
// 络") and the cancellation of a page by leaving the screen keep the rows and
// sections as they were, and the next pull-up asks for that page again. A
// later page without rows, or without a list, counts as read: the pull-up
// after it asks for the page after it.
class DebtListViewController : public PlainViewController,
                               public HTTPClientDelegate,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
  public:
    // The page a row of given status (and kind) opens.
    struct Route {
        std::vector<std::int32_t> statuses;
        // Only rows of this kind; any kind when unset.
        std::optional<std::int32_t> type;
        std::function<std::shared_ptr<kit::ViewController>(const DebtManagement&)> open;
    };
    struct Setup {
        const char* operation;
        // Reloads page 1 when posted.
        const char* refreshNotification;
        // The reply member that dates a row.
        const char* timeKey;
        bool readsSignId;
        // The notification starts the pull-down (so the reload waits until
        // the list shows and the header shows it) instead of reloading at once;
        // a reload out when it comes is given up and asked again.
        bool refreshesThroughHeader;
        DebtManagementCell::List rows;
        // Tried in order; a row no route takes opens nothing.
        std::vector<Route> routes;
    };

    static constexpr double kRowHeight = DebtManagementCell::kHeight;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 10;
    // The container's tab strip and bar above the list.
    static constexpr double kTopInset = 104;

    explicit DebtListViewController(Setup setup);
    ~DebtListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();

    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    void headerRereshing();
    void footerRereshing();
    void updateTable(const kit::Notification& notification);

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, int section) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The page a row opens, or nothing.
    std::shared_ptr<kit::ViewController> pageFor(const DebtManagement& record) const;

    const Setup& setup() const { return setup_; }

    // The month sections are made again from the rows each time they change.
    PagedRows<DebtManagement> list{[this](const PageCursor::Page& page) { return requestData(page); },
                                   [this](const kit::Value& reply) { return readPage(reply); },
                                   {},
                                   {.replaces = PagedRows<DebtManagement>::Replaces::FirstPage,
                                    .emptyPageWords = {},
                                    .redraw = [this] { redraw(); }}};
    // Every row since the last page 1, in reply order.
    std::vector<DebtManagement>& collectionArrays = list.rows();
    MonthSections<DebtManagement> sections{[](const DebtManagement& record) { return record.time1; },
                                           std::string()};
    // The pages read into the rows that show.
    const PageCursor& cursor = list.cursor();
    bool isLoading = false;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    const DebtManagement* recordAt(const kit::IndexPath& indexPath) const;
    // The rights of a page; none where the reply holds no list.
    std::optional<std::vector<DebtManagement>> readPage(const kit::Value& reply) const;
    // The months in the order first met over all rows, and the table again.
    void redraw();

    Setup setup_;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/financial_bills.h"
#include "account/financial_bills_cell.h"
#include "kit/foundation/json.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "历史收款记录": the payments the lender has received on one bill, one per
// section (operation 39), each with its overdue and repayment badges. The
// reply reloads the table, and the table reloads once more 1.5 s after each
// send whatever the reply.
class RepaymentHistoricalFBViewController : public PlainViewController,
                                            public HTTPClientDelegate,
                                            public kit::TableViewDataSource,
                                            public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "39";
    // The kinds of page request: a refresh's page 1 replaces the rows, a
    // load-more's page adds to them.
    static constexpr int kRefresh = 1;
    static constexpr int kLoadMore = 2;
    static constexpr double kReloadDelay = 1.5;
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    static constexpr const char* kCellIdentifier = "cellid";
    // Where a payment that is not overdue puts its badge and amount: both on
    // the second line, from the left.
    static kit::Rect secondLineBadgeFrame() { return kit::Rect(8, 32, 30, 20); }
    static kit::Rect secondLineMoneyFrame() { return kit::Rect(50, 32, 200, 20); }

    ~RepaymentHistoricalFBViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Input, set by the opener before the view loads: the bill, sent as "billId".
    void setBillId(const std::string& value) { billId = value; }
    std::string billId;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    void headerRereshing();
    // The next page; no control sends it.
    void footerRereshing();

    // A payment of the reply's "list".
    static FinancialBills paymentFromRow(const kit::Value& row);
    // The codes: not overdue for -1, 0, -5 and -7.
    static bool isOverdue(std::int32_t code);
    // The repayment badge for a status; empty for none.
    static std::string repayBadge(std::int32_t status);
    // The row's texts, badges and frames, all from `payment`.
    static void showPayment(FinancialBillsCell& cell, const FinancialBills& payment);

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

    PagedRows<FinancialBills> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) { return rowsOf<FinancialBills>(reply["list"], &paymentFromRow); }};
    // The payments in reply order, one section each.
    std::vector<FinancialBills>& collectionArrays = list.rows();
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
};

}  // namespace mw

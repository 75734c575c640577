#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/financial_bills.h"
#include "account/financial_bills_cell.h"
#include "common/drop_down_choose.h"
#include "common/drop_down_list_view.h"
#include "common/month_sections.h"
#include "kit/foundation/json.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// The lender's bills (operation 35 in its bills form), one section per month
// of repayment ("yyyy年MM月") in the order the months were first met, with a
// search bar as the navigation title. A tap on a bill opens its statement.
// Opened with nothing set, pushed or presented; the back item dismisses it.
//
// Every request carries the search text and the three filter codes. A
// pull-down, a search and a filter choice all ask page 1 and their reply
// replaces the bills and the month headings; a pull-up asks the page after
// the last one loaded and its reply adds to them. The page loaded only moves
// with a successful reply, so a failed pull-up is asked again next time.
class FinancialBillsViewController : public kit::ViewController,
                                     public HTTPClientDelegate,
                                     public kit::SearchBarDelegate,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public DropDownChooseDelegate {
  public:
    static constexpr const char* kOperation = "35";
    // The kinds of request, carried as their tasks' tags.
    static constexpr int kFirstPage = 1;
    static constexpr int kNextPage = 2;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 10;
    static constexpr double kRowHeight = 60;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kPlaceholder = "请输入搜索内容";
    // The status of a bill transferred away: its row takes no touches.
    static constexpr std::int32_t kTransferred = -7;

    ~FinancialBillsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    // Requests.
    void headerRereshing();
    void footerRereshing();
    // The choice callback of a filter bar: section 0 sets payType, 1
    // isOverType, 2 keyType (the chosen row's index); any section then asks
    // page 1 again.
    void chooseAtSection(int section, int index) override;
    void cancelClick();
    void backClick();

    // A bill of the reply's "list".
    static FinancialBills billFromRow(const kit::Value& row);
    // The overdue and repayment badges of a status; empty for none.
    static std::string overdueBadge(std::int32_t status);
    static std::string repayBadge(std::int32_t status);
    // The row's texts and badges, placed after the amount's left edge.
    static void showBill(FinancialBillsCell& cell, const FinancialBills& bill);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Search bar.
    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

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

    // The filter codes sent with every request.
    std::int32_t payType = 0;
    std::int32_t isOverType = 0;
    std::int32_t keyType = 0;
    // The last page loaded; 0 before the first reply.
    std::int64_t currPage = 0;
    // The reply's "totalNum" (read, not used to stop paging).
    std::int64_t total = 0;
    // Every bill loaded since the last first page, in reply order.
    std::vector<FinancialBills> collectionArrays;
    // The month headings and the bills under each; a bill without a time has
    // no month and shows in no section.
    MonthSections<FinancialBills> sections{[](const FinancialBills& bill) { return bill.time1; }};

    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<kit::SearchBar> searchBar;
    // Nothing builds a filter bar; chooseAtSection is its callback.
    std::shared_ptr<DropDownListView> dropDownView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    // Sends `page` with the search text and filters; `kind` is the tag.
    void requestData(std::int64_t page, int kind);
    void hiddenRefreshView();
    const FinancialBills* billAt(const kit::IndexPath& indexPath) const;
};

}  // namespace mw

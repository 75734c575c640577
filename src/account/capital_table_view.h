#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/capital_model.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// One page of the fund-flow screen: the user's movements of one direction
// (1 income, 2 expense) from operation 97, 20 rows a request, in a table
// without separators. It loads nothing until asked (headerRefresh,
// showDataWithIndex), then keeps its rows; its pull-down reloads page 1, and
// once the server reports more than 20 rows in all, a pull-up appends the
// next page.
//
// Every request carries its direction and page as its tag ("1/2"): a reply is
// read by the page it answers, not by what was asked last. Page 1 replaces
// the rows (so two page-1 loads in flight end as page 1 once); a further page
// is appended only when it is the one that follows the rows held, so a page
// asked for twice, or one overtaken by a reload, adds nothing.
class CapitalTableView : public kit::View,
                         public HTTPClientDelegate,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "97";
    static constexpr std::int64_t kPageSize = 20;
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr const char* kNoMoreData = "没有更多数据";
    static constexpr std::int64_t kIncome = 1;
    static constexpr std::int64_t kExpense = 2;

    explicit CapitalTableView(const kit::Rect& frame) : kit::View(frame) {}
    ~CapitalTableView() override;

    void init();

    std::string className() const override { return "CapitalTableView"; }
    void describeExtra(kit::Json& out) const override;

    // Index 0 chooses income, 1 expense, any other keeps the direction; an
    // empty page then shows the pull-down state and loads page 1.
    void showDataWithIndex(std::int64_t index);
    // An empty page shows the pull-down state and loads page 1; the pull-down
    // is installed in any case.
    void headerRefresh();
    // Page 1 of the page's direction.
    void loadData();
    // The pull-up: the next page while fewer rows than the total are held,
    // "没有更多数据" when all are.
    void getMoreData();

    // The request tag of `page` in `type`.
    static std::string requestTag(std::int64_t type, std::int64_t page);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The direction, sent as "status".
    std::int64_t capitalType = kIncome;
    // The page the next request asks for, from 1.
    std::int64_t pageSize = 1;
    // The row count the server last reported; 0 before.
    std::int64_t totalNum = 0;
    std::vector<CapitalModel> dataArray;
    std::shared_ptr<kit::TableView> mainTableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // Installs the pull-down once; it reloads page 1.
    void installRefreshHeader();
    // The pull-down's state on, and page 1 asked for.
    void beginFirstLoad();
    void getNetData(std::int64_t type);
    // Installs the pull-up once more than a page exists; ends the pull-down.
    void hiddenRefreshView();
    // Reads a tag made by requestTag; false for any other.
    static bool readTag(const std::shared_ptr<kit::DataTask>& task, std::int64_t& type, std::int64_t& page);
};

}  // namespace mw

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
// (1 income, 2 expense) from operation 97, in a table without separators.
// It loads nothing until asked (headerRefresh, showDataWithIndex), then keeps
// its rows; its pull-down reloads page 1.
//
// Every request carries its direction and page as its tag ("1/1"): a reply
// of another direction than the page's own is not shown.
class CapitalTableView : public kit::View,
                         public HTTPClientDelegate,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "97";
    static constexpr const char* kPageSize = "20";
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr std::int32_t kIncome = 1;
    static constexpr std::int32_t kExpense = 2;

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

    // The request tag of `page` in `direction`.
    static std::string requestTag(std::int32_t direction, std::int64_t page);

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

    std::int32_t direction = kIncome;
    // The page last asked for.
    std::int64_t currPage = 1;
    std::vector<CapitalModel> dataArray;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // Installs the pull-down once; it reloads page 1.
    void installRefreshHeader();
    // The pull-down's state on, and page 1 asked for.
    void beginFirstLoad();
    void pullDown();
    void requestData();
    void endRefreshing();
};

}  // namespace mw

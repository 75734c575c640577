#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/invest_model.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// One page of "我的投资": the user's investments of one kind (0 tender
// records, operation 35; 1 bids being repaid, 161; 2 repaid bids, 162), 20 a
// page. It loads nothing until asked (headerRefresh, showDataWithIndex), then
// keeps its rows; a pull-down reloads page 1, and once the server reports more
// than 20 rows in all a pull-up appends the next page.
//
// Every request carries its kind and page as its tag ("1/3"): page 1 replaces
// the rows, a later page adds to them, and the next page to ask for follows
// the page a reply answers. A refused reply leaves the rows as they were.
class InvestTableView : public kit::View,
                        public HTTPClientDelegate,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate {
  public:
    static constexpr const char* kPageSize = "20";
    static constexpr std::int64_t kRowsPerPage = 20;
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr const char* kNoMoreData = "没有更多数据";

    // `index` 0, 1 or 2 sets the kind; any other leaves the tender records.
    InvestTableView(const kit::Rect& frame, std::int64_t index);
    ~InvestTableView() override;

    void init();

    std::string className() const override { return "InvestTableView"; }
    void describeExtra(kit::Json& out) const override;

    // "35", "161" or "162"; nothing for another kind.
    static std::optional<std::string> operationOf(std::int64_t type);
    // The request tag of `page` of the list `type`.
    static std::string requestTag(std::int64_t type, std::int64_t page);

    // An empty page shows the pull-down state and loads page 1; the pull-down
    // is installed in any case.
    void headerRefresh();
    // Index 0, 1 or 2 sets the kind, any other keeps it; an empty page then
    // shows the pull-down state and loads page 1.
    void showDataWithIndex(std::int64_t index);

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
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::int64_t investType = InvestModel::kTenderRecords;
    std::vector<InvestModel> dataArray;
    std::shared_ptr<kit::TableView> mainTableView;
    std::shared_ptr<NetWorkClient> requestClient;
    // The next page to ask for, from 1.
    std::int64_t pageSize = 1;
    // The total the server last reported with rows; 0 before.
    std::int64_t totalNum = 0;

  private:
    void installRefreshHeader();
    // The pull-down's state on, and page 1 asked for.
    void beginFirstLoad();
    // The pull-down's action: page 1 of the page's kind.
    void getRecomendData();
    // The pull-up's action: the next page while rows are missing.
    void getMoreData();
    void getNetData(std::int64_t page);
    // Installs the pull-up once more than a page's rows exist; stops both indicators.
    void hiddenRefreshView();
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/invest_model.h"
#include "screen/paged_list_view.h"

namespace mw {

// One page of "我的投资": the user's investments of one kind (0 tender
// records, operation 35; 1 bids being repaid, 161; 2 repaid bids, 162), paged
// as PagedListView pages are. A reply without rows leaves an empty page
// without a word, and a pull-up's indicator turns until its reply.
class InvestTableView : public PagedListView<InvestModel> {
  public:
    // `index` 0, 1 or 2 sets the kind; any other leaves the tender records.
    InvestTableView(const kit::Rect& frame, std::int64_t index);
    ~InvestTableView() override;

    std::string className() const override { return "InvestTableView"; }
    void describeExtra(kit::Json& out) const override;

    // "35", "161" or "162"; nothing for another kind.
    static std::optional<std::string> operationOf(std::int64_t type);

    // Index 0, 1 or 2 sets the kind, any other keeps it; an empty page then
    // shows the pull-down state and loads page 1.
    void showDataWithIndex(std::int64_t index);

    // Table.
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::int64_t investType = InvestModel::kTenderRecords;

  protected:
    std::int64_t listKind() const override { return investType; }
    std::optional<kit::Parameters> parametersOf(std::int64_t page) const override;
    std::vector<InvestModel> rowsOfPage(const kit::Value& reply) const override;
};

}  // namespace mw

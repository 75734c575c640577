#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/capital_model.h"
#include "screen/paged_list_view.h"

namespace mw {

// One page of the fund-flow screen: the user's movements of one direction
// (1 income, 2 expense) from operation 97, paged as PagedListView pages are.
// A reply without rows says "没有更多数据", for page 1 as for a further page;
// a pull-up's indicator stops as soon as its request is out.
class CapitalTableView : public PagedListView<CapitalModel> {
  public:
    static constexpr const char* kOperation = "97";
    static constexpr std::int64_t kIncome = 1;
    static constexpr std::int64_t kExpense = 2;

    explicit CapitalTableView(const kit::Rect& frame);
    ~CapitalTableView() override;

    std::string className() const override { return "CapitalTableView"; }
    void describeExtra(kit::Json& out) const override;

    // Index 0 chooses income, 1 expense, any other keeps the direction; an
    // empty page then shows the pull-down state and loads page 1.
    void showDataWithIndex(std::int64_t index);
    // Page 1 of the page's direction.
    void loadData();

    // Table.
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

    // The direction, sent as "status".
    std::int64_t capitalType = kIncome;

  protected:
    std::int64_t listKind() const override { return capitalType; }
    std::optional<kit::Parameters> parametersOf(std::int64_t page) const override;
    std::vector<CapitalModel> rowsOfPage(const kit::Value& reply) const override;
};

}  // namespace mw

#pragma once

#include <memory>
#include <vector>

#include "borrow/history_repayment.h"
#include "borrow/history_repayment_table_view_cell.h"
#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "历史还款记录": the periods of the loan behind a bill, one card each, as the
// bill detail loaded them; it asks for nothing.
class RepaymentHistoricalViewController : public PlainViewController,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    static constexpr const char* kCellIdentifier = "cellid";

    ~RepaymentHistoricalViewController() override;

    void viewDidLoad() override;
    void initView();
    void initNavigationBar();
    void backClick();

    // The row's texts and icons, all from `period`.
    static void showPeriod(HistoryRepaymentTableViewCell& cell, const HistoryRepayment& period);

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Input, set by the opener: one section per period, in order.
    std::vector<HistoryRepayment> historyArrays;
    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw

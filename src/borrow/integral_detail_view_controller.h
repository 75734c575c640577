#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "积分明细": the index of the borrower's credit points, one row for each way
// points are earned or deducted, each opening a fresh list of that kind from
// its first page; "查看规则" opens the credit rules. It asks the server
// nothing itself: each list finds the user on its own.
class IntegralDetailViewController : public PlainViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 60;

    ~IntegralDetailViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    // Pops the page.
    void backClick();
    // "查看规则": pushes the credit rules.
    void RightItemClick();

    // Table: one grouped section per title.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The row titles, in the order of the lists they open.
    std::vector<std::string> dataArr;
    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw

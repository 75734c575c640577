#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The menu of the four calculators, presented inside its own navigation
// container; each row pushes one calculator onto that container, and the left
// item closes the whole container. It stands on the plain controller, not on
// BaseVC.
class CalculatorViewController : public PlainViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitleKey = "财富工具箱";
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kFooterHeight = 10;

    ~CalculatorViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    // The left item: dismisses the presented container, animated.
    void leftClick();

    // Table: one row per section, a section per calculator.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // "信用计算器", "还款计算器", "净值计算器", "利率计算器".
    std::vector<std::string> titleArr;
    std::shared_ptr<kit::TableView> TableView;
};

}  // namespace mw

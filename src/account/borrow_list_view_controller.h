#pragma once

#include <memory>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/investment.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "我收藏的借款", a member's favourite loans, opened from the member details.
// It asks the server for nothing: the loans are the samples of the bundled
// list "investment_list", drawn as the bid rows of the investment list. A row
// opens the bid detail with the loan's figures but no bid id, so the detail
// asks the server for nothing; a row's calculator button opens an empty
// interest calculator.
class BorrowListViewController : public PlainViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
  public:
    static constexpr const char* kSampleList = "investment_list";
    static constexpr const char* kCellIdentifier = "cate_cell";
    static constexpr double kHeaderHeight = 2;
    static constexpr double kFooterHeight = 1.5;

    ~BorrowListViewController() override;

    void viewDidLoad() override;

    void initData();
    void initView();
    void initNavigationBar();
    // One loan per object of the bundled list, in order; an absent or broken
    // list leaves none.
    void readData();
    // Pops without animation.
    void backClick();
    // Pushes an interest calculator with nothing preset.
    void repaymentcalculatorBtnClick();

    // The sample loan: title, pictures, figures in double precision and the term.
    static std::shared_ptr<Investment> loanFromSample(const kit::Value& sample);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Deselects the row and pushes the bid detail.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::vector<std::shared_ptr<Investment>> dataArrays;
    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw

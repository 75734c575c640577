#pragma once

#include <memory>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

class BidRecordsCell;

// "投资列表", a member's investments, opened from the member details. It asks
// the server for nothing yet: it shows the same ten sample rows, one per
// section, and every row opens the bid detail, which has no bid to ask
// about behind a sample and stays empty.
class InvestmentListViewController : public PlainViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
  public:
    static constexpr int kSampleRows = 10;
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kSampleMoney = "$2000,00.00";
    static constexpr const char* kSampleDate = "01-11";
    static constexpr const char* kSampleState = "state_biding";
    static constexpr const char* kSampleBid = "借款标编号:2014101";

    ~InvestmentListViewController() override;

    void viewDidLoad() override;

    void initData();
    void initView();
    void initNavigationBar();
    // Pops, animated.
    void backClick();

    // Puts the sample texts and state icon into `cell`; its state text stays.
    static void showSample(BidRecordsCell& cell);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Deselects the row and pushes the bid detail.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::TableView> ListView;
};

}  // namespace mw

#pragma once

#include <memory>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

class NewestDynamicCell;

// "最新动态", a member's latest activity, opened from the member details. It
// asks the server for nothing yet: it shows the same ten sample rows, one per
// section, and a row tap only deselects it.
class NewestDynamicViewController : public PlainViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate {
  public:
    static constexpr int kSampleRows = 10;
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;
    // The blue title starts this far after the end of the grey text.
    static constexpr double kNameGap = 5;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kSampleTitle = "债权转让了借款";
    static constexpr const char* kSampleName = "广告商长期流动资金借款1期";
    static constexpr const char* kSampleTime = "2014-05-24 12:52:15";

    ~NewestDynamicViewController() override;

    void viewDidLoad() override;

    void initData();
    void initView();
    void initNavigationBar();
    // Pops without animation.
    void backClick();

    // Puts the sample texts into `cell` and the blue title after the grey text.
    static void showSample(NewestDynamicCell& cell);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};

}  // namespace mw

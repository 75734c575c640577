#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/investment.h"
#include "screen/plain_view_controller.h"

namespace frontend {

// Shows the two bid list rows at their own heights with demo bids: full-size
// rows for an open bid, one about to close and a fully subscribed one (with
// the calculator button its account-centre owner shows), then compact rows
// for fully subscribed bids.
class BidListCellsHost : public mw::PlainViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    ~BidListCellsHost() override;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, int section) override;

    std::shared_ptr<kit::TableView> tableView;
    std::vector<std::shared_ptr<mw::Investment>> fullSizeBids;
    std::vector<std::shared_ptr<mw::Investment>> compactBids;
};

}  // namespace frontend

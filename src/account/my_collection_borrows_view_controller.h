#pragma once

#include <memory>

#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The bids the lender has collected, the favourites' first tab. Only its
// table so far; the rows come with the rest of the account centre.
class MyCollectionBorrowsViewController : public kit::ViewController {
  public:
    ~MyCollectionBorrowsViewController() override;

    void viewDidLoad() override;

    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw

#pragma once

#include <memory>

#include "home/home_list_view.h"
#include "kit/ui/scroll_view.h"
#include "screen/plain_view_controller.h"

namespace frontend {

// Shows the two home list panels one above the other, as a home page would,
// with demo tickers and bids: quality bids with a ticker of borrowings, then
// fully subscribed bids with a ticker of investments. Their lines and rows
// open the bid detail on this screen's navigation container.
class HomeListViewHost : public mw::PlainViewController {
  public:
    ~HomeListViewHost() override;

    void viewDidLoad() override;

    std::shared_ptr<kit::ScrollView> page;
    std::shared_ptr<mw::HomeListView> qualityList;
    std::shared_ptr<mw::HomeListView> fullList;
};

}  // namespace frontend

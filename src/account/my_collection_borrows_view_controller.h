#pragma once

#include <cstdint>
#include <memory>

#include "account/collection_borrow.h"
#include "account/favourites_list_view_controller.h"

namespace mw {

// The bids the lender has collected, the favourites' first tab (operation
// 66). A row opens the bid's detail; a swipe removes the bid from the
// favourites (operation 153, by "bidId").
class MyCollectionBorrowsViewController : public FavouritesListViewController<CollectionBorrow> {
  public:
    static constexpr const char* kListOperation = "66";
    static constexpr const char* kRemoveOperation = "153";
    static constexpr int kRequestList = 66;
    static constexpr const char* kCellIdentifier = "cate_cell";
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 2;
    static constexpr double kFooterHeight = 1.5;

    MyCollectionBorrowsViewController();
    ~MyCollectionBorrowsViewController() override;

    // A favourite of the reply's "list". Missing or unreadable members read
    // as empty text, 0, and no picture.
    static CollectionBorrow borrowOf(const kit::Value& record);

  protected:
    CollectionBorrow recordOf(const kit::Value& row, double now) const override;
    std::int64_t removalIdOf(const CollectionBorrow& record) const override;
    std::shared_ptr<kit::TableViewCell> cellFor(kit::TableView& table,
                                                const CollectionBorrow* record) override;
    std::shared_ptr<kit::ViewController> detailOf(const CollectionBorrow& record) const override;
};

}  // namespace mw

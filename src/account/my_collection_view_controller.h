#pragma once

#include <memory>
#include <utility>

#include "account/my_collection_borrows_view_controller.h"
#include "account/my_collection_obligations_view_controller.h"
#include "kit/ui/button.h"
#include "screen/two_tab_container_controller.h"

namespace mw {

// The favourites, titled "我的收藏": two tab buttons over two child lists, the
// collected bids (shown first) and the collected transfers. Both children
// are made, and so start loading, at once. A tab switch cross-fades the
// children; the shown tab's button does nothing.
//
// Presented inside its own navigation container: back dismisses it.
class MyCollectionViewController : public TwoTabContainerController {
  public:
    static constexpr const char* kTitle = "我的收藏";
    static constexpr const char* kBorrowsTitle = "我收藏的借款";
    static constexpr const char* kObligationsTitle = "我收藏的债权";
    static constexpr int kBorrowsTag = kFirstTag;
    static constexpr int kObligationsTag = kSecondTag;

    MyCollectionViewController();
    ~MyCollectionViewController() override;

    void viewDidLoad() override;
    // Ends editing in both lists and dismisses the favourites.
    void backClick() override;

    std::shared_ptr<MyCollectionBorrowsViewController> collectionBorrowsView;
    std::shared_ptr<MyCollectionObligationsViewController> collectionObligationsView;
    std::shared_ptr<kit::Button> borrowsButton;
    std::shared_ptr<kit::Button> obligationsButton;

  protected:
    std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>> makeChildren()
        override;
};

}  // namespace mw

#pragma once

#include <memory>

#include "account/my_collection_borrows_view_controller.h"
#include "account/my_collection_obligations_view_controller.h"
#include "kit/ui/button.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The favourites, titled "我的收藏": two tab buttons over two child lists, the
// collected bids (shown first) and the collected transfers. Both children
// are made, and so start loading, at once. A tab switch cross-fades the
// children; the shown tab's button does nothing.
//
// Presented inside its own navigation container: back dismisses it.
class MyCollectionViewController : public kit::ViewController {
  public:
    static constexpr const char* kTitle = "我的收藏";
    static constexpr const char* kBorrowsTitle = "我收藏的借款";
    static constexpr const char* kObligationsTitle = "我收藏的债权";
    static constexpr const char* kSelectedBackground = "btn_green_bg";
    static constexpr int kBorrowsTag = 1;
    static constexpr int kObligationsTag = 2;
    static constexpr double kTabTop = 64;
    static constexpr double kTabHeight = 40;
    static constexpr double kSwapDuration = 0.1;

    ~MyCollectionViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();

    // A tab button (tag 1 bids, tag 2 transfers).
    void btnClick(kit::Control& sender);
    // Ends editing in both lists and dismisses the favourites.
    void backClick();
    // Swaps the shown child for `newController` with a short cross-fade;
    // currentVC follows once the fade has finished.
    void replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                           const std::shared_ptr<kit::ViewController>& newController);

    std::shared_ptr<MyCollectionBorrowsViewController> collectionBorrowsView;
    std::shared_ptr<MyCollectionObligationsViewController> collectionObligationsView;
    std::shared_ptr<kit::ViewController> currentVC;
    std::shared_ptr<kit::Button> borrowsButton;
    std::shared_ptr<kit::Button> obligationsButton;
};

}  // namespace mw

/*
 * Puts the collected bids and the collected transfers under one two-tab container. makeChildren
 * creates both lists and keeps typed pointers to them, which backClick later uses to reach their
 * tables.
 */
#include "account/my_collection_view_controller.h"

namespace mw {

MyCollectionViewController::MyCollectionViewController()
    : TwoTabContainerController(
          Look{kTitle, kBorrowsTitle, kObligationsTitle, " ", kit::ControlEvent::TouchDown}) {}

MyCollectionViewController::~MyCollectionViewController() = default;

void MyCollectionViewController::viewDidLoad() {
    TwoTabContainerController::viewDidLoad();
    // The buttons are fetched only after the base's viewDidLoad has run.
    borrowsButton = tabButton(kBorrowsTag);
    obligationsButton = tabButton(kObligationsTag);
}

std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>>
MyCollectionViewController::makeChildren() {
    // The members and the returned pair share the same two objects; their order matches the bid
    // and transfer tabs.
    collectionBorrowsView = kit::make<MyCollectionBorrowsViewController>();
    collectionObligationsView = kit::make<MyCollectionObligationsViewController>();
    return {collectionBorrowsView, collectionObligationsView};
}

void MyCollectionViewController::backClick() {
    // Both lists are handled, not just the shown one, as a row may be left open for editing on
    // either tab. A list or table that does not exist yet is skipped.
    if (collectionBorrowsView && collectionBorrowsView->tableView)
        collectionBorrowsView->tableView->setEditing(false);
    if (collectionObligationsView && collectionObligationsView->tableView)
        collectionObligationsView->tableView->setEditing(false);
    dismissViewController(true);
}

}  // namespace mw

#include "account/my_collection_borrows_view_controller.h"

namespace mw {

MyCollectionBorrowsViewController::~MyCollectionBorrowsViewController() = default;

void MyCollectionBorrowsViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->backgroundColor = kit::Color::rgb(245, 245, 245);
    tableView = kit::make<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    view()->addSubview(tableView);
}

}  // namespace mw

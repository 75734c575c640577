#pragma once

#include <memory>
#include <vector>

#include "account/collection_borrow.h"
#include "kit/foundation/json.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// The bids the lender has collected, the favourites' first tab (operation
// 66), one per section. A row opens the bid's detail; a swipe removes it from
// the favourites (operation 153).
//
// The list request is tagged kRequestList; a removal carries the bid's id as
// its tag, and its reply removes that bid wherever it is listed by then (a
// pull-down reload may have landed in between).
class MyCollectionBorrowsViewController : public kit::ViewController,
                                          public HTTPClientDelegate,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate {
  public:
    static constexpr const char* kListOperation = "66";
    static constexpr const char* kRemoveOperation = "153";
    static constexpr int kRequestList = 66;
    static constexpr const char* kCellIdentifier = "cate_cell";
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 2;
    static constexpr double kFooterHeight = 1.5;
    // The container's bar and tab buttons above the list.
    static constexpr double kTopInset = 104;

    ~MyCollectionBorrowsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();

    void headerRereshing();
    // Operation 66 for the current user.
    void requestData();

    // A favourite of the reply's "list". Missing or unreadable members read
    // as empty text, 0, and no picture.
    static CollectionBorrow borrowOf(const kit::Value& record);

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The rows in reply order, one section each.
    std::vector<CollectionBorrow> dataArrays;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    void hiddenRefreshView();
    const CollectionBorrow* recordAt(int section) const;
};

}  // namespace mw

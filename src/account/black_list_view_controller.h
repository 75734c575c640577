#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/black_list.h"
#include "kit/ui/control.h"
#include "kit/ui/view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "黑名单": the borrowers the signed-in lender has black-listed, one per
// section (operation 68). A row, or its arrow, folds the entry's reason open
// under it; a swipe removes the entry (operation 152) once the server
// confirms. Shown in a navigation container of its own: back dismisses it.
class BlackListViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
  public:
    static constexpr const char* kListOperation = "68";
    static constexpr const char* kRemoveOperation = "152";
    // A removal is tagged with the id of the entry it removes.
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;
    static constexpr double kReasonHeight = 80;

    ~BlackListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    void headerRereshing();
    // Sends the list's `page`, which carries it as its tag, and answers the
    // task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // A row's arrow: the same fold as a tap on its row.
    void moreBtnClick(kit::Control& sender);

    // The fold under an entry's row, `width` wide.
    static std::shared_ptr<kit::View> reasonView(const BlackList& entry, double width);

    // HTTPClientDelegate.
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

    // A pull-down gives up the list's loads out, never a removal.
    PagedRows<BlackList> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) { return rowsOf<BlackList>(reply["list"], &BlackList::fromRow); }};
    // The entries in reply order, one section each.
    std::vector<BlackList>& dataArrays = list.rows();
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    void showReason(const kit::IndexPath& indexPath);
    void removed(const std::string& rowId, const kit::Value& reply);

    // The entry stays listed until the server confirms its removal: a second
    // swipe meanwhile must not ask again. After a removal whose answer was
    // lost, none until the list has been read again.
    RequestGate removeGate_;
};

}  // namespace mw

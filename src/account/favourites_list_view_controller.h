#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// A tab of the favourites: what the signed-in user has collected, loaded in
// one request, one per section. A row opens its detail; a swipe removes it
// from the favourites. `Record` is how one row is kept; the tabs differ in
// their operations, how a row is read and drawn, and what it opens.
//
// The list request is tagged with its operation's number; a removal carries
// the removed id as its tag, and its reply removes that row wherever it is
// listed by then (a pull-down reload may have landed in between).
template <class Record>
class FavouritesListViewController : public PlainViewController,
                                     public HTTPClientDelegate,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
  public:
    // The container's bar and tab buttons above the list.
    static constexpr double kTopInset = 104;

    struct Tab {
        const char* listOperation;
        const char* removeOperation;
        // The request key that names the removed favourite.
        const char* removalKey;
        double rowHeight;
        double headerHeight;
        double footerHeight;
    };

    explicit FavouritesListViewController(Tab tab);
    ~FavouritesListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();

    void headerRereshing();
    // The list operation for the current user, tagged with `page`; answers
    // the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);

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

    // A pull-down gives up the list's loads out, never a removal.
    PagedRows<Record> list{[this](const PageCursor::Page& page) { return requestData(page); },
                           [this](const kit::Value& reply) { return readPage(reply); }};
    // The rows in reply order, one section each.
    std::vector<Record>& dataArrays = list.rows();
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    // A row of the reply's "list", read at `now` (seconds since 1970).
    virtual Record recordOf(const kit::Value& row, double now) const = 0;
    // The id a removal of the row sends.
    virtual std::int64_t removalIdOf(const Record& record) const = 0;
    // The row's cell, taken from the table's reuse queue where it can be.
    virtual std::shared_ptr<kit::TableViewCell> cellFor(kit::TableView& table, const Record* record) = 0;
    // What a tap on the row opens.
    virtual std::shared_ptr<kit::ViewController> detailOf(const Record& record) const = 0;

    NetWorkClient& client();

  private:
    // The rows of a page, all read at the same moment.
    std::optional<std::vector<Record>> readPage(const kit::Value& reply) const;

    Tab tab_;
    // The row stays listed until the server confirms its removal: a second
    // swipe meanwhile must not ask again. A removal whose answer was lost is
    // harmless to ask again: the person is told it did not finish, the list
    // is read again, and the next swipe asks at once.
    RequestGate removeGate_;
};

}  // namespace mw

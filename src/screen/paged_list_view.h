#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_list.h"

namespace mw {

// One page of a paged list in a table without separators, 20 rows a request.
// It loads nothing until asked (headerRefresh, showData), then keeps its rows;
// its pull-down reloads page 1, and once the server reports more than 20 rows
// in all a pull-up asks for the next page while rows are missing, or says
// "没有更多数据" when all are held. A subclass names what to ask for, reads
// the rows and draws the cells.
//
// The pages are counted by a PagedList: every page-1 load starts a new list,
// so of two page-1 loads in flight only the later one is shown, and a further
// page overtaken by a reload adds nothing. One page is out at a time; a page
// of another kind than the list's (changed while it was out) is not shown. A
// refused reply, a failure and a missing network leave the rows and stop the
// indicators without a word, and the next pull-up asks for the same page.
class PagedListView : public kit::View,
                      public HTTPClientDelegate,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate {
  public:
    static constexpr std::int64_t kRowsPerPage = 20;
    static constexpr const char* kPageSize = "20";
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr const char* kNoMoreData = "没有更多数据";

    // How long the pull-up's indicator turns once it has sent a request.
    enum class PullUpIndicator {
        // Stops at once; another pull-up may ask for the same page again.
        StopsAtOnce,
        // Until the reply or failure, so no second request can start meanwhile.
        TurnsUntilReply,
    };

    ~PagedListView() override;

    void init();

    void describeExtra(kit::Json& out) const override;

    // An empty page shows the pull-down state and loads page 1; the pull-down
    // is installed in any case.
    void headerRefresh();
    // The pull-up's action.
    void getMoreData();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table: one section of the rows; a tap only deselects.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::TableView> mainTableView;
    std::shared_ptr<NetWorkClient> requestClient;
    // The total the server last reported with rows; 0 before.
    std::int64_t totalNum = 0;

    // Which page the next pull-up asks for, and whether one is out.
    const PageCursor& pageCursor() const { return list_.cursor(); }

  protected:
    // `emptyReplySaysNoMore`: a reply without rows shows "没有更多数据".
    PagedListView(const kit::Rect& frame, PullUpIndicator pullUp, bool emptyReplySaysNoMore);

    // An empty page shows the pull-down state and loads page 1.
    void showData();
    // Page 1 of the list's kind: the pull-down's action, which gives up the
    // pages still out.
    void loadFirstPage();

    // The kind the list shows now; replies of another are not shown.
    virtual std::int64_t listKind() const = 0;
    // What to send for `page` of the list's kind; nothing when there is
    // nothing to send (nobody logged in).
    virtual std::optional<kit::Parameters> parametersOf(std::int64_t page) const = 0;
    virtual std::size_t rowCount() const = 0;
    virtual void clearRows() = 0;
    // Adds the rows of `reply`, an accepted page of the list of `kind`;
    // returns how many it added.
    virtual std::size_t appendRows(const kit::Value& reply, std::int64_t kind) = 0;

  private:
    void installRefreshHeader();
    // Sends `page`; nothing when nobody is logged in or there is no network.
    std::shared_ptr<kit::DataTask> getNetData(const PageCursor::Page& page);
    // Installs the pull-up once more than a page's rows exist; stops both indicators.
    void hiddenRefreshView();

    PullUpIndicator pullUp_;
    bool emptyReplySaysNoMore_;
    PagedList list_{[this](const PageCursor::Page& page) { return getNetData(page); }};
};

}  // namespace mw

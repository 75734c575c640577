#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The five credit-point lists of the borrower.
enum class IntegralList {
    AuditInformation,
    NormalReimbursement,
    SuccessfulBorrowing,
    SuccessfulTender,
    BillOverdue
};

// What sets one credit-point list apart from the others.
struct IntegralListMembers {
    const char* title;
    const char* operation;
    // The row kind of IntegralSubsidiaryCell; 0 for the audit list's own row.
    int typeRow;
    // Redrawn and its refresh controls ended 1.5 s after each request as
    // well as on the reply.
    bool reloadsOnTimer;
    // Its refresh controls end when a reply arrives (the overdue list ends
    // them on the clock only).
    bool endsRefreshOnReply;
    bool backAnimated;
};

// The skeleton of the credit-point lists: the logged-in user's entries of one
// kind, page by page, one per grouped section; rows only show. Pull down for
// page 1 (its reply replaces the rows), pull up for the page after the last
// one received (added after them); the pull-up never runs out, a page past
// the end just adds nothing and the next pull asks for the one after it. A
// refused reply shows its "msg" and keeps the rows; a failure, a missing
// network or a missing user leave them too, and the next pull-up asks for the
// same page again.
//
// The pages are counted by a PageCursor, so a page of the list before a
// pull-down is dropped when it comes. The table is redrawn with every stored
// reply, so it never counts rows the list does not hold.
class IntegralListViewController : public PlainViewController,
                                   public HTTPClientDelegate,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;
    static constexpr double kReloadDelay = 1.5;

    static const IntegralListMembers& membersOf(IntegralList list);

    ~IntegralListViewController() override;

    const IntegralListMembers& members() const { return members_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    // Page 1, replacing the rows: the pull-down and the opening.
    void headerRereshing();
    // The page after the last one received; nothing while a page is out
    // (its reply, or the clock, ends the pull).
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    void backClick();

    // HTTPClientDelegate.
    void startRequest() override {}
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table: one section per entry.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    // The list, which keeps the entries by the kind's own record.
    std::unique_ptr<PagedList> pages_;

  public:
    PagedList& list = *pages_;
    // The pages read into the rows that show.
    const PageCursor& cursor = list.cursor();
    // The reply's "totalCount"; nothing depends on it.
    std::int64_t total = 0;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    // `rows` asks for its pages through requestData and keeps the entries.
    IntegralListViewController(IntegralList kind, std::unique_ptr<PagedList> rows);
    // How the list of `kind` pages.
    static PagedList::Options pagingOf(IntegralList kind);

    // The reply to `task` read into the rows where it is the list's page.
    virtual PageReply takePage(const std::shared_ptr<kit::DataTask>& task, const kit::Value& answer) = 0;
    // The entries held.
    virtual std::size_t rowCount() const = 0;
    virtual void clearRows() = 0;
    // The row of entry `index` (below rowCount()).
    virtual std::shared_ptr<kit::TableViewCell> rowCell(kit::TableView& tableView, std::size_t index) = 0;

    void reloadList();

  private:
    std::shared_ptr<NetWorkClient> client();
    // The lists that end their pull on the clock: redrawn and ended
    // kReloadDelay from now.
    void endOnTheClock();

    const IntegralListMembers& members_;
};

}  // namespace mw

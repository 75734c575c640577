/*
 * Shows paged records in month sections and reloads them on a pull-down, a pull-up or a
 * notification. Both pulls go to the paged list, which calls back requestData to send a page; the
 * delegate methods hand it the reply or the failure, readPage turns a reply into rows, and redraw
 * regroups and shows them. The rows belong to the paged list and collectionArrays is a reference
 * to them, while sections is derived and has to be rebuilt when they change. The table's questions
 * about sections and rows are answered from sections.
 */
#include "transfer/debt_list_view_controller.h"

#include <algorithm>

#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

DebtListViewController::DebtListViewController(Setup setup) : setup_(std::move(setup)) {}

DebtListViewController::~DebtListViewController() = default;

// ---- Life

void DebtListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void DebtListViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The cancellation reports as a failure, which gives its page back to the cursor.
    if (requestClient) requestClient->cancel();
    // If the flag still stands after the cancellation, no callback has cleared it; resetting it
    // here and stopping the refresh controls keeps the list from looking busy when the screen
    // returns.
    if (isLoading) {
        isLoading = false;
        list.endRefreshing();
    }
}

void DebtListViewController::initData() {
    // This empties the paged list itself, since collectionArrays refers to its rows. The cursor is
    // not touched.
    collectionArrays.clear();
    sections.clearTitles();
    sections.clearRows();
}

void DebtListViewController::initView() {
    const auto self = sharedAs<DebtListViewController>();
    const kit::Rect bounds = view()->bounds();
    // The controller is both data source and delegate. The height gives up kTopInset, so a view
    // 568 points high leaves 464 for the table.
    listView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                               kit::TableViewCellSeparatorStyle::SingleLine,
                               kit::Rect(0, 0, bounds.width(), bounds.height() - kTopInset));
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &DebtListViewController::headerRereshing);
    // The first load. It comes after listView is set and handed to the list, because redraw
    // reloads that table.
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &DebtListViewController::footerRereshing);
    kit::NotificationCenter::defaultCenter().addObserver(self, setup_.refreshNotification,
                                                         &DebtListViewController::updateTable);
}

// ---- Requests

NetWorkClient& DebtListViewController::client() {
    // One client, made on first use, sends the requests for all pages. Until then requestClient is
    // null, which viewWillDisappear checks.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<DebtListViewController>());
    }
    return *requestClient;
}

// The list calls this when it wants a page. A null result tells it that no task is out for that
// page.
std::shared_ptr<kit::DataTask> DebtListViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<DebtListViewController>());
        return nullptr;
    }
    return requestUserListPage(client(), setup_.operation, user->userId.value_or(""), page);
}

void DebtListViewController::headerRereshing() {
    list.pull();
}

void DebtListViewController::footerRereshing() {
    list.more();
}

void DebtListViewController::updateTable(const kit::Notification&) {
    // Without the header the reload starts at once, whether or not the list is showing.
    if (!setup_.refreshesThroughHeader) {
        headerRereshing();
        return;
    }
    const auto header = listView ? kit::RefreshHeader::of(*listView) : nullptr;
    if (!header) return;
    // A reload already out was asked before what the notice announces, and
    // may answer without it (or not at all, if it stalls): the notice starts
    // a reload of its own, which gives that one up. One still waiting for the
    // list to show is asked after the notice anyway.
    if (header->isRefreshing() && !header->isWaitingToRun()) header->endRefreshing();
    header->beginRefreshingAndRun();
}

// ---- Replies

void DebtListViewController::startRequest() {
    // Marks a request as out. A reply, a failure or a missing network clears it, and
    // viewWillDisappear reads it to decide whether there is loading to end.
    isLoading = true;
}

// Refusals by the server arrive here too, as replies. list.take receives the task along with the
// answer because the task's tag tells which page was asked for; the banner needs both a refusal
// from take and an answer that is not a success.
void DebtListViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    isLoading = false;
    const kit::Value answer(reply);
    // A page 1 without a list is asked again with nothing to tell.
    if (list.take(task, answer).refused() && !isSuccess(answer)) showErrorBanner(replyMessage(answer));
}

// Keeps two cases apart: no list gives nullopt, an empty list gives an empty vector. The paged
// list needs the difference on page 1, where an empty list replaces the rows and a missing one
// does not.
std::optional<std::vector<DebtManagement>> DebtListViewController::readPage(const kit::Value& reply) const {
    const kit::Value rows = reply["list"];
    // Past the last page the server may send no list at all.
    if (!rows.isArray()) return std::nullopt;
    // The reply's order is kept, as it decides the order in which the months are met.
    std::vector<DebtManagement> arrived;
    for (const kit::Value& row : rows.items())
        arrived.push_back(DebtManagement::fromRow(row, setup_.timeKey, setup_.readsSignId));
    return arrived;
}

void DebtListViewController::redraw() {
    // Groups all rows again and not just the new page, so a month that ends page 1 and goes on in
    // page 2 stays one section. This has to precede reloadData, which makes the table ask for the
    // new counts.
    sections.showOnly(collectionArrays);
    listView->reloadData();
}

// list.failed gives the page back and tells why it ended. For a page given up, isLoading must
// stand: it now belongs to the newer reload, and clearing it would make viewWillDisappear skip
// ending that one.
void DebtListViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Error& error) {
    // A page given up for a pull-down: the reload it made is the one loading.
    if (list.failed(task, error) == PagedList::Failure::GivenUp) return;
    isLoading = false;
}

void DebtListViewController::networkError() {
    isLoading = false;
    showErrorBanner("无可用网络");
}

// ---- Table

const DebtManagement* DebtListViewController::recordAt(const kit::IndexPath& indexPath) const {
    // Negative indexes are turned away before the casts, which would make a huge unsigned number
    // of -1.
    if (indexPath.section < 0 || indexPath.row < 0) return nullptr;
    const auto& rows = sections.rowsInSection(static_cast<std::size_t>(indexPath.section));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // With three rows, row 3 gives null. The pointer leads into the rows held by sections, so it
    // must not be kept across a redraw, which rebuilds them.
    return row < rows.size() ? &rows[row] : nullptr;
}

int DebtListViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(sections.sectionCount());
}

std::optional<std::string> DebtListViewController::titleForHeaderInSection(kit::TableView&, int section) {
    if (section < 0) return std::nullopt;
    return sections.titleOfSection(static_cast<std::size_t>(section));
}

int DebtListViewController::numberOfRowsInSection(kit::TableView&, int section) {
    if (section < 0) return 0;
    return static_cast<int>(sections.rowsInSection(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<kit::TableViewCell> DebtListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is free for reuse and when the one returned is of
    // another class; either way a new cell is made below.
    auto cell = std::dynamic_pointer_cast<DebtManagementCell>(
        table.dequeueReusableCell(DebtManagementCell::kReuseIdentifier));
    if (!cell)
        cell = kit::make<DebtManagementCell>(kit::TableViewCellStyle::Default,
                                             DebtManagementCell::kReuseIdentifier);
    if (const DebtManagement* record = recordAt(indexPath)) cell->fill(*record, setup_.rows);
    return cell;
}

double DebtListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double DebtListViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double DebtListViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

// The first route that fits wins, so a route with a type must stand before one without it for the
// same status. With {status 2, type 1} before {status 2}, a record of status 2 and type 1 opens
// the first, one of type 3 the second.
std::shared_ptr<kit::ViewController> DebtListViewController::pageFor(const DebtManagement& record) const {
    for (const Route& route : setup_.routes) {
        const bool status =
            std::find(route.statuses.begin(), route.statuses.end(), record.status) != route.statuses.end();
        if (status && (!route.type || *route.type == record.type)) return route.open(record);
    }
    return nullptr;
}

void DebtListViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    // Done before the lookups, so the highlight goes away even when the row opens nothing.
    table.deselectRowAtIndexPath(indexPath, true);
    const DebtManagement* record = recordAt(indexPath);
    if (!record) return;
    auto page = pageFor(*record);
    auto navigation = navigationController();
    // The page is null when no route takes the record, and navigation when the controller is in no
    // navigation stack; the tap then ends here.
    if (page && navigation) navigation->pushViewController(page, true);
}

}  // namespace mw

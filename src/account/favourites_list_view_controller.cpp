/*
 * Loads one tab's favourites into a grouped table and lets a swipe take one out again. Opening the
 * page and pulling down both run through headerRereshing into the list object, which calls back to
 * requestData to send and to readPage to turn the reply into records. Page loads and removals
 * share one client and its callbacks, so a reply or failure is first offered to the list and
 * handled as a removal when the list says it is no page. A removed row leaves dataArrays and the
 * table together, after the server has confirmed the removal.
 */
#include "account/favourites_list_view_controller.h"

#include <algorithm>

#include "account/collection_borrow.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "transfer/creditor_transfer.h"
#include "user/current_user.h"

namespace mw {

namespace {

// A removal's tag and the search on its reply both use this text form, so they must stay the same:
// id 57 is tagged "57" and matched as "57".
std::string idTag(std::int64_t id) {
    return kit::format("%ld", static_cast<long>(id));
}

}  // namespace

template <class Record>
FavouritesListViewController<Record>::FavouritesListViewController(Tab tab) : tab_(tab) {}

template <class Record>
FavouritesListViewController<Record>::~FavouritesListViewController() = default;

// ---- Life

template <class Record>
void FavouritesListViewController<Record>::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

template <class Record>
void FavouritesListViewController<Record>::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made by the first request, so a page that never sent one has nothing to
    // cancel.
    if (requestClient) requestClient->cancel();
}

template <class Record>
void FavouritesListViewController<Record>::initData() {
    // dataArrays refers to the list's own rows, so this empties the list object itself, not a
    // copy.
    dataArrays.clear();
}

template <class Record>
void FavouritesListViewController<Record>::initView() {
    const auto self = sharedAs<FavouritesListViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    // The height gives up the 104 points above the list: a page 667 points high leaves the table
    // 563.
    tableView = kit::make<kit::TableView>(
        kit::Rect(0, 0, page->bounds().width(), page->bounds().height() - kTopInset),
        kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The list gets its table before the first load at the end of this method, so the rows have
    // somewhere to appear.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &FavouritesListViewController::headerRereshing);
    headerRereshing();
}

// ---- Requests

template <class Record>
NetWorkClient& FavouritesListViewController<Record>::client() {
    // Made on first use and then kept, so page loads and removals report to this controller
    // through the same delegate.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<FavouritesListViewController>());
    }
    return *requestClient;
}

template <class Record>
void FavouritesListViewController<Record>::headerRereshing() {
    list.pull();
}

template <class Record>
std::shared_ptr<kit::DataTask> FavouritesListViewController<Record>::requestData(
    const PageCursor::Page& page) {
    // Without a user nothing is sent, and the null result tells the list there is no task to wait
    // for. A user without an id is still asked for, with an empty text. The user goes under "id"
    // here but under "userId" in a removal.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FavouritesListViewController>());
        return nullptr;
    }
    return client().requestGet(kServicePath,
                               {{"OPT", tab_.listOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                               PageCursor::tag(page));
}

// ---- Replies

template <class Record>
void FavouritesListViewController<Record>::startRequest() {}

template <class Record>
void FavouritesListViewController<Record>::httpResponseSuccess(NetWorkClient&,
                                                               const std::shared_ptr<kit::DataTask>& task,
                                                               const kit::Json& reply) {
    const kit::Value answer(reply);
    // The list has to see the reply first, because it alone can tell one of its own page loads
    // from a removal. A page, refused or read, ends at the notAPage test.
    const auto page = list.take(task, answer);
    if (page.refused()) showErrorBanner(replyMessage(answer));
    if (page.read()) removeGate_.readBack(task);
    if (!page.notAPage()) return;
    // A removal's reply ends the spinners as any reply does.
    list.endRefreshing();
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task) return;
    // A text tag marks a removal and holds the removed id.
    if (const auto* removed = std::get_if<std::string>(&task->tag)) {
        const auto found = std::find_if(dataArrays.begin(), dataArrays.end(), [&](const Record& record) {
            return idTag(removalIdOf(record)) == *removed;
        });
        if (found != dataArrays.end()) {
            // The section is worked out before the erase, which invalidates the iterator. With ids
            // 4, 9 and 12 and the tag "9", the offset is 1: the record goes first, so the table
            // counts two sections when it is told that section 1 is gone.
            const int section = static_cast<int>(found - dataArrays.begin());
            dataArrays.erase(found);
            tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
        }
        // Shown even when no row matched, since a reload may already have dropped it and the
        // removal still succeeded.
        showSuccessBanner(replyMessage(answer));
    }
}

template <class Record>
std::optional<std::vector<Record>> FavouritesListViewController<Record>::readPage(
    const kit::Value& reply) const {
    // The clock is read once, outside the row reader, so that rows of one reply cannot differ in
    // what they take as the present.
    const double now = kit::Clock::current().now();
    return rowsOf<Record>(reply["list"], [this, now](const kit::Value& row) { return recordOf(row, now); });
}

template <class Record>
void FavouritesListViewController<Record>::httpResponseFailure(NetWorkClient&,
                                                               const std::shared_ptr<kit::DataTask>& task,
                                                               const kit::Error& error) {
    // A failed page load is settled inside the list; what follows is for removals.
    if (list.failed(task, error) != PagedList::Failure::NotAPage) return;
    list.endRefreshing();
    // A removal whose answer never came may have been made: the list tells.
    if (removeGate_.lost(task)) list.reload();
}

template <class Record>
void FavouritesListViewController<Record>::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

template <class Record>
int FavouritesListViewController<Record>::numberOfSectionsInTableView(kit::TableView&) {
    // The section index doubles as the index into dataArrays, with one row per section, so the
    // tab's header and footer heights set the gaps between favourites.
    return static_cast<int>(dataArrays.size());
}

template <class Record>
int FavouritesListViewController<Record>::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

template <class Record>
std::shared_ptr<kit::TableViewCell> FavouritesListViewController<Record>::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The record is passed on as a pointer without a null test, so an implementation of cellFor
    // has to cope with null.
    return cellFor(table, list.at(indexPath.section));
}

template <class Record>
bool FavouritesListViewController<Record>::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

template <class Record>
void FavouritesListViewController<Record>::commitEditingStyle(kit::TableView&,
                                                              kit::TableViewCellEditingStyle style,
                                                              const kit::IndexPath& indexPath) {
    if (!removeGate_.isOpen()) return;
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const Record* record = list.at(indexPath.section);
    if (!record) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FavouritesListViewController>());
        return;
    }
    const std::string id = idTag(removalIdOf(*record));
    // The gate is held only here, so the early returns above leave it open for the next swipe. The
    // id goes out twice: as a parameter for the server and as the tag that finds the row on
    // success.
    removeGate_.hold(client().requestGet(kServicePath,
                                         {{"OPT", tab_.removeOperation},
                                          {"body", ""},
                                          {"userId", user->userId.value_or("")},
                                          {tab_.removalKey, id}},
                                         id));
}

template <class Record>
double FavouritesListViewController<Record>::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return tab_.rowHeight;
}

template <class Record>
double FavouritesListViewController<Record>::heightForHeaderInSection(kit::TableView&, int) {
    return tab_.headerHeight;
}

template <class Record>
double FavouritesListViewController<Record>::heightForFooterInSection(kit::TableView&, int) {
    return tab_.footerHeight;
}

template <class Record>
void FavouritesListViewController<Record>::didSelectRowAtIndexPath(kit::TableView& table,
                                                                   const kit::IndexPath& indexPath) {
    // Deselecting comes first, so the highlight clears even when there is no record to open.
    table.deselectRowAtIndexPath(indexPath, true);
    const Record* record = list.at(indexPath.section);
    if (!record) return;
    auto detail = detailOf(*record);
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// The member bodies live in this source file, so other files can link only against the record
// types instantiated here. A tab with a new record type needs its own line.
template class FavouritesListViewController<CollectionBorrow>;
template class FavouritesListViewController<CreditorTransfer>;

}  // namespace mw

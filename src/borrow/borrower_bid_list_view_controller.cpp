/*
 * Runs one paged table for several kinds of bid record. Pull gestures go to `list`, which calls
 * back into requestData for the page it wants; the answer arrives in httpResponseSuccess, and
 * list.take passes it through readPage into the rows. The table callbacks then read those same
 * rows through dataArrays and list.at. A derived stage supplies what differs through fill and
 * handOver, while the Stage value sets title, operation, colours and the timed redraw.
 */
#include "borrow/borrower_bid_list_view_controller.h"

#include "borrow/auditing.h"
#include "borrow/auditing_table_view_cell.h"
#include "borrow/payment.h"
#include "borrow/payment_table_view_cell.h"
#include "borrow/successfully.h"
#include "borrow/successfully_table_view_cell.h"
#include "borrow/tender_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/tender.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

template <class Record, class Cell>
BorrowerBidListViewController<Record, Cell>::BorrowerBidListViewController(Stage stage) : stage_(stage) {}

template <class Record, class Cell>
BorrowerBidListViewController<Record, Cell>::~BorrowerBidListViewController() = default;

// ---- Life

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The rows are emptied before initView, because initView already sends the first request.
    initData();
    initView();
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client exists only once a request has been made with a user present, so a screen left
    // before that has nothing to cancel.
    if (requestClient) requestClient->cancel();
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::initData() {
    // dataArrays is a reference to the list's own rows, so this empties the list itself and not a
    // copy.
    dataArrays.clear();
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::initView() {
    initNavigationBar();
    const auto self = sharedAs<BorrowerBidListViewController>();
    const auto page = view();
    page->backgroundColor = stage_.background;
    tableView = kit::make<kit::TableView>(page->bounds(), kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The list gets its table before the first load below, so the load starts with the table, its
    // data source and its delegate in place.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &BorrowerBidListViewController::headerRereshing);
    // The first load takes the same path as a pull-down, so page 1 has a single way of being
    // requested.
    headerRereshing();
    kit::LoadMoreFooter::attach(*tableView, self, &BorrowerBidListViewController::footerRereshing);
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::initNavigationBar() {
    setTitle(stage_.title);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowerBidListViewController>(),
                          &BorrowerBidListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::backClick() {
    dismissViewController(true);
}

// ---- Requests

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::headerRereshing() {
    list.pull();
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::footerRereshing() {
    list.more();
}

// Called by `list` through the lambda given to it in the header, not by the screen directly. The
// task returned is what the list later matches against the replies and failures handed to it.
template <class Record, class Cell>
std::shared_ptr<kit::DataTask> BorrowerBidListViewController<Record, Cell>::requestData(
    const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowerBidListViewController>());
        // A null task tells the list that no request went out, so no reply will follow for this
        // page.
        return nullptr;
    }
    // One client is made on first use and kept for later pages. Its delegate is weak because the
    // screen owns the client: a strong pointer back would keep both alive for good.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<BorrowerBidListViewController>());
    }
    // A user without an id is sent as an empty string.
    const auto task = requestUserListPage(*requestClient, stage_.operation, user->userId.value_or(""), page);
    if (!stage_.reloadsOnTimer) return task;
    // The timer holds the screen weakly, so one closed within the 1.5 seconds is not kept alive
    // and the redraw is skipped. Timers are not merged: requests sent at 0 and 1 second redraw at
    // 1.5 and 2.5 seconds.
    std::weak_ptr<BorrowerBidListViewController> weak = sharedAs<BorrowerBidListViewController>();
    kit::dispatchAfter(kReloadDelay, [weak] {
        if (auto self = weak.lock()) self->reloadList();
    });
    return task;
}

// ---- Replies

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::httpResponseSuccess(
    NetWorkClient&, const std::shared_ptr<kit::DataTask>& task, const kit::Json& reply) {
    // Drawn now in every stage, so the table never counts rows the list no
    // longer holds, nor misses rows that came after a timed redraw. A page
    // past the end is read too: the next pull-up asks for the one after it.
    const kit::Value answer(reply);
    // The task identifies the page being answered, which lets the list drop a reply that belongs
    // to the list before a pull-down. Only a refusal shows the server's message.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

template <class Record, class Cell>
std::optional<std::vector<Record>> BorrowerBidListViewController<Record, Cell>::readPage(
    const kit::Value& reply) {
    // The total is stored before the rows are read, so it follows the latest page read whatever
    // rowsOf makes of that page.
    total = replyInteger(reply["totalNum"]);
    return rowsOf<Record>(reply["page"], &Record::fromBidListRow);
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::httpResponseFailure(
    NetWorkClient&, const std::shared_ptr<kit::DataTask>& task, const kit::Error& error) {
    list.failed(task, error);
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::networkError() {
    showErrorBanner("无可用网络");
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::reloadList() {
    // A table exists only after initView has run.
    if (tableView) tableView->reloadData();
}

// ---- Table

template <class Record, class Cell>
int BorrowerBidListViewController<Record, Cell>::numberOfSectionsInTableView(kit::TableView&) {
    // The section number doubles as the index into dataArrays: three bids make three sections of
    // one row, and an empty list has no sections.
    return static_cast<int>(dataArrays.size());
}

template <class Record, class Cell>
int BorrowerBidListViewController<Record, Cell>::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

template <class Record, class Cell>
double BorrowerBidListViewController<Record, Cell>::heightForRowAtIndexPath(kit::TableView&,
                                                                            const kit::IndexPath&) {
    return kRowHeight;
}

template <class Record, class Cell>
double BorrowerBidListViewController<Record, Cell>::heightForHeaderInSection(kit::TableView&, int) {
    // The same gap is used above and below the row, so a bid takes 2 + 60 + 2 = 64 points and
    // neighbouring rows stand 4 apart.
    return kSectionGap;
}

template <class Record, class Cell>
double BorrowerBidListViewController<Record, Cell>::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

template <class Record, class Cell>
std::shared_ptr<kit::TableViewCell> BorrowerBidListViewController<Record, Cell>::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
    // another type; either way a new cell is made. A reused cell still carries its former bid, so
    // fill must set again whatever it shows, including values that are empty.
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<Cell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const Record* found = list.at(indexPath.section);
    // With no bid for the section the table still needs a cell, so the row is returned with just
    // its arrow set.
    if (!found) return cell;
    const Record& record = *found;
    cell->titleLabel->setText(record.title);
    // The placeholder is tested first because building a std::string from a null pointer is
    // undefined; a stage without one passes nullopt.
    kit::ImageLoader::setImage(
        *cell->typeView, record.smallImageFilename,
        stage_.placeholder ? std::optional<std::string>(stage_.placeholder) : std::nullopt);
    fill(*cell, record);
    return cell;
}

template <class Record, class Cell>
void BorrowerBidListViewController<Record, Cell>::didSelectRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& indexPath) {
    // The highlight is cleared before the lookup, so it goes away even when the section has no bid
    // to open.
    table.deselectRowAtIndexPath(indexPath, true);
    const Record* record = list.at(indexPath.section);
    if (!record) return;
    auto detail = kit::make<BorrowingDetailsViewController>();
    // The detail receives the bid before it is pushed, so its inputs are there when its view
    // loads.
    handOver(*detail, *record);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// The member bodies live in this source file, so other files can link only against the pairs
// instantiated here. A new record and cell pair needs its own line.
template class BorrowerBidListViewController<Auditing, AuditingTableViewCell>;
template class BorrowerBidListViewController<Tender, TenderTableViewCell>;
template class BorrowerBidListViewController<Payment, PaymentTableViewCell>;
template class BorrowerBidListViewController<Successfully, SuccessfullyTableViewCell>;

}  // namespace mw

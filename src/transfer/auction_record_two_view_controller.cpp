/*
 * Shows the bids on one transfer as a table that loads page by page. Opening the page or pulling
 * down calls headerRereshing(), pulling up calls footerRereshing(), and both leave it to `list` to
 * choose the page and call requestData(). The reply comes back through httpResponseSuccess() to
 * list.take(), with readPage() turning it into rows. The table callbacks read those same rows, one
 * section for each bid.
 */
#include "transfer/auction_record_two_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/auction_record_cell.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "transfer/auction_record_heading.h"
#include "user/current_user.h"

namespace mw {

AuctionRecordTwoViewController::~AuctionRecordTwoViewController() = default;

// initData() has to come first: initView() passes titleArr to the heading and also starts the
// first load, which must begin with empty rows.
void AuctionRecordTwoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Also runs when another screen covers this one, so a page still loading then is cancelled too.
// The client is null if no request was ever sent, for instance without a user.
void AuctionRecordTwoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// Made on first use and kept for later pages. The delegate is a weak pointer because this
// controller owns the client; a strong one would form a cycle that keeps both alive.
std::shared_ptr<NetWorkClient> AuctionRecordTwoViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<AuctionRecordTwoViewController>());
    }
    return requestClient;
}

void AuctionRecordTwoViewController::initData() {
    titleArr = {"竞拍人", "竞拍出价", "竞拍时间"};
    // collectionArrays is a reference to the rows inside `list`, so this empties the list itself,
    // not a copy.
    collectionArrays.clear();
}

void AuctionRecordTwoViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<AuctionRecordTwoViewController>();
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    view()->backgroundColor = kPageBackground;
    addAuctionRecordHeading(view(), titleArr);

    // Ends at the page's foot, so the last rows and the pull-up can be reached.
    listView = kit::make<kit::TableView>(kit::Rect(0, kTableTop, width, height - kTableTop),
                                         kit::TableViewStyle::Grouped);
    listView->scrollEnabled = true;
    listView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(listView);
    // The list is given its table before the first load is started below.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &AuctionRecordTwoViewController::headerRereshing);
    // Loads page 1 without waiting for a pull. Without a user the login prompt therefore comes up
    // as soon as the page opens.
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &AuctionRecordTwoViewController::footerRereshing);
}

void AuctionRecordTwoViewController::initNavigationBar() {
    setTitle("竞拍记录");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AuctionRecordTwoViewController>(),
                          &AuctionRecordTwoViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

// Needs no cancel of its own: the pop makes the view disappear, and viewWillDisappear() cancels
// the request.
void AuctionRecordTwoViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Loading

void AuctionRecordTwoViewController::headerRereshing() {
    list.pull();
}

void AuctionRecordTwoViewController::footerRereshing() {
    list.more();
}

// Called by `list` through the lambda given to it in the header, not by the pull handlers
// directly. For page 2, "currPage" is "2" and the task's tag is made from the same page, which
// lets the reply be matched to it later. A null result means that nothing was sent.
std::shared_ptr<kit::DataTask> AuctionRecordTwoViewController::requestData(const PageCursor::Page& page) {
    // Checked for each page, since the user may be signed out between two pulls.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AuctionRecordTwoViewController>());
        return nullptr;
    }
    // The server knows the transfer's owner by its sign alone.
    return client()->requestGet(kServicePath,
                                {{"OPT", kOperation},
                                 {"body", ""},
                                 {"sign", creditorId},
                                 {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
                                PageCursor::tag(page));
}

void AuctionRecordTwoViewController::httpResponseSuccess(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Json& reply) {
    const kit::Value answer(reply);
    // The task goes along with the reply because its tag tells which page this is. Only a refusal
    // raises a banner, with the server's own message; other outcomes are left to the list without
    // a message here.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<AuctionRecordTwo>> AuctionRecordTwoViewController::readPage(
    const kit::Value& reply) {
    // An empty optional means the reply held no list, which differs from a list with no bids in
    // it.
    return rowsOf<AuctionRecordTwo>(reply["list"], &AuctionRecordTwo::fromRecord);
}

void AuctionRecordTwoViewController::httpResponseFailure(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Error& error) {
    // The list learns which page failed from the task.
    list.failed(task, error);
}

// No task comes with this call, so it only informs the user and leaves the list untouched.
void AuctionRecordTwoViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int AuctionRecordTwoViewController::numberOfSectionsInTableView(kit::TableView&) {
    // A bid is a section, not a row: 20 bids make 20 sections of one row, and the section number
    // is the index into the rows. Changing this means changing cellForRowAtIndexPath() as well.
    return static_cast<int>(collectionArrays.size());
}

int AuctionRecordTwoViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AuctionRecordTwoViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = AuctionRecordCell::dequeue(table, kCellIdentifier);
    // A section with no record behind it leaves the cell's texts as they were instead of reading
    // past the rows.
    if (const AuctionRecordTwo* record = list.at(indexPath.section)) {
        cell->show(record->name, record->offerPrice, record->time);
    }
    return cell;
}

double AuctionRecordTwoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// Header and footer gaps both count: a bid takes 2 + 35 + 2 = 39 in height.
double AuctionRecordTwoViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double AuctionRecordTwoViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void AuctionRecordTwoViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                             const kit::IndexPath& indexPath) {
    // A tap opens nothing; the row is just released again.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

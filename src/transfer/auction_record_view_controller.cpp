/*
 * Shows the bids on a transfer from one request, with a bar that leads to bidding when it is
 * offered. Loading the view sends the request and then builds the page; the reply is turned into
 * records in listDataArr, from which the table callbacks draw one section for each bid. The reply
 * handler uses listView without a check, so it relies on replies arriving after initView() has
 * run. The opener must set creditorId and outTimeNum before the view loads, as both are read
 * during loading.
 */
#include "transfer/auction_record_view_controller.h"

#include "common/server_time_text.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/auction_record_cell.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "transfer/auction_record_heading.h"
#include "transfer/bid_bar.h"
#include "transfer/loan_detail_share.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kTableTop = 106;
// Taken off the table's height in addition to the bar's own height, when the bar is added.
constexpr double kBarGap = 40;

}  // namespace

AuctionRecordViewController::~AuctionRecordViewController() = default;

// initData() comes first because it fills titleArr, which initView() hands to the heading.
void AuctionRecordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void AuctionRecordViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Stops a reply from being delivered to a page that is no longer in view.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> AuctionRecordViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak, because the controller owns the client and a strong pointer back would keep both
        // alive.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<AuctionRecordViewController>());
    }
    return requestClient;
}

void AuctionRecordViewController::initData() {
    titleArr = {"竞拍人", "竞拍出价", "竞拍时间"};
    listDataArr.clear();
    // Sent without asking for a user, unlike bidding and sharing. The kBids tag is what
    // httpResponseSuccess() checks to recognise the answer. "currPage" is fixed at "1", so no
    // further page is ever asked for.
    client()->requestGet(kServicePath,
                         {{"OPT", kOperation}, {"body", ""}, {"creditorId", creditorId}, {"currPage", "1"}},
                         kBids);
}

void AuctionRecordViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<AuctionRecordViewController>();
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    view()->backgroundColor = kPageBackground;

    addAuctionRecordHeading(view(), titleArr);

    listView = kit::make<kit::TableView>(kit::Rect(0, kTableTop, width, height - BidBar::kHeight),
                                         kit::TableViewStyle::Grouped);
    listView->scrollEnabled = true;
    listView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(listView);

    // Decided once, while the page is built: a later change of outTimeNum or of the signed-in user
    // neither adds nor removes the bar.
    if (BidBar::isOffered(outTimeNum)) {
        // `frame` is a local copy, so the new height takes effect only through setFrame().
        kit::Rect frame = listView->frame();
        frame.size.height = height - BidBar::kHeight - kBarGap;
        listView->setFrame(frame);
        // Added after the table, so the bar lies in front of it where the two overlap. tenderBtn
        // stays null when the bar is not offered.
        tenderBtn = BidBar::addTo(view());
        tenderBtn->addTarget(self, &AuctionRecordViewController::tenderBtnClick,
                             kit::ControlEvent::TouchUpInside);
    }
}

void AuctionRecordViewController::initNavigationBar() {
    setTitle("竞拍记录");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AuctionRecordViewController>(), &AuctionRecordViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AuctionRecordViewController::backClick() {
    // Cancels before the pop starts, so no reply reloads the table during the animation.
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AuctionRecordViewController::tenderBtnClick() {
    // The check for a user is left to openBidding(), whereas ShareClick() makes its own.
    BidBar::openBidding(sharedAs<AuctionRecordViewController>(), creditorId);
}

void AuctionRecordViewController::ShareClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AuctionRecordViewController>());
        return;
    }
    shareLoanDetails(kShareBidId);
}

// ---- The bids

TenderRecords AuctionRecordViewController::recordOf(const kit::Value& bid) {
    TenderRecords record;
    record.userName = displayText(bid["name"]);
    record.tendAmount = displayText(bid["offer_price"]);
    record.time = serverTimeText(bid["time"], "yyyy-MM-dd");
    // serverTimeText() gives an empty text when the time is unusable; the placeholder keeps the
    // third column from being blank.
    if (record.time.empty()) record.time = kNoTime;
    return record;
}

void AuctionRecordViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    // A reply without a task, or with a tag other than kBids, is ignored before its content is
    // read.
    if (!task || !task->hasTag(kBids)) return;
    const kit::Value answer(reply);
    // A refusal shows the server's message and leaves the rows as they are.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    const auto bids = answer["list"].items();
    // With no bids there is nothing to add, so the table is not reloaded.
    if (bids.empty()) return;
    for (const kit::Value& bid : bids) {
        // Entries that are not objects are skipped: five entries with one null give four sections.
        // Records are appended and only initData() clears them, so a second request added here
        // would have to clear them first, or bids would show twice.
        if (bid.isObject()) listDataArr.push_back(recordOf(bid));
    }
    // Needed after the records are added, because the section count comes from the size of
    // listDataArr.
    listView->reloadData();
}

void AuctionRecordViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int AuctionRecordViewController::numberOfSectionsInTableView(kit::TableView&) {
    // The section number doubles as the index into listDataArr; cellForRowAtIndexPath() depends on
    // this.
    return static_cast<int>(listDataArr.size());
}

int AuctionRecordViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AuctionRecordViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = AuctionRecordCell::dequeue(table, kCellIdentifier);
    // The unsigned cast lets one comparison cover both ends: a section of -1 becomes a huge number
    // and fails the size check below.
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section < listDataArr.size()) {
        // A reference is enough, as the texts are handed to the cell before listDataArr can
        // change.
        const TenderRecords& record = listDataArr[section];
        cell->show(record.userName, record.tendAmount, record.time);
    }
    return cell;
}

double AuctionRecordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double AuctionRecordViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double AuctionRecordViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void AuctionRecordViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                          const kit::IndexPath& indexPath) {
    // Clears the selection at once, since a bid has no page of its own to open.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

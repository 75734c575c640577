/*
 * Shows a bid's tender records as a three-column table that is pulled down to reload and scrolled
 * on for more. Both gestures, and the first load, go through the paging cursor `list`, while
 * requestPage builds the GET for a given page. Each reply is matched to its page through its task,
 * then turned into rows in listDataArr, which the table methods read. The client must exist before
 * the views are built, because building them starts the first load. A tap on the tender button
 * leads either to the login or to the tender screen for the same bid.
 */
#include "invest/tender_records_view_controller.h"

#include "invest/tender_once_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/auction_record_cell.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_table_view_cell_line.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kColumnStripHeight = 104;

}  // namespace

TenderRecordsViewController::~TenderRecordsViewController() = default;

// The order matters: initView ends by starting the first load, which needs the requestClient and
// the empty row list that initData sets up.
void TenderRecordsViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

// Also runs when the tender screen is pushed on top, so a page still loading is cancelled then
// too. The test covers a disappearance before initData has made the client.
void TenderRecordsViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void TenderRecordsViewController::initData() {
    listDataArr.clear();
    totalNumber = 0;
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate =
        std::static_pointer_cast<HTTPClientDelegate>(sharedAs<TenderRecordsViewController>());
}

void TenderRecordsViewController::initView() {
    const auto self = sharedAs<TenderRecordsViewController>();
    const kit::Size screen = mainScreenSize();
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    const double width = view()->bounds().width();

    setTitle("投标记录");
    view()->backgroundColor = kPageBackground;

    auto strip = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, kColumnStripHeight));
    const char* titles[] = {"投标人", "投标金额", "投标时间"};
    // Three equal columns: on a view 360 wide the titles start at 0, 120 and 240, each 120 wide.
    for (int index = 0; index < 3; ++index) {
        UIInitLabel(kit::Rect(index * width / 3, 0, width / 3, kColumnTitleHeight),
                    LabelLook{.font = kit::Font::systemFont(14),
                              .textColor = kHintGrey,
                              .alignment = kit::TextAlignment::Center},
                    std::string(titles[index]), strip.get());
    }

    listView = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                               kit::TableViewCellSeparatorStyle::None,
                               kit::Rect(0, kColumnTitleHeight, screen.width, applicationHeight - 88));
    listView->scrollEnabled = true;
    // The cursor is given its table before the first load is started two lines below.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &TenderRecordsViewController::headerRereshing);
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &TenderRecordsViewController::footerRereshing);
}

void TenderRecordsViewController::initNavigationBar() {
    setTitle("投标记录");
    // Outside a navigation controller there is no bar to dress, but the back item is still set on
    // this screen's own navigation item.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<TenderRecordsViewController>(), &TenderRecordsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void TenderRecordsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Without a signed-in user this goes to the login and pushes nothing.
void TenderRecordsViewController::tenderBtnClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<TenderRecordsViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    // The bid's id is enough: the tender screen loads the terms by itself each time it appears.
    tender->borrowId = borrowID;
    navigation->pushViewController(tender, true);
}

// ---- Requests

void TenderRecordsViewController::headerRereshing() {
    list.pull(kReload);
}

void TenderRecordsViewController::footerRereshing() {
    list.more(kLoadMore);
}

// The page travels twice: as currPage for the server, and as the task's tag, so that the reply can
// be traced back to the page it answers.
std::shared_ptr<kit::DataTask> TenderRecordsViewController::requestPage(const PageCursor::Page& page) {
    kit::Parameters parameters{{"OPT", "12"},
                               {"body", ""},
                               {"borrowId", borrowID},
                               {"currPage", kit::format("%ld", static_cast<long>(page.number))}};
    return requestClient->requestGet(kServicePath, parameters, PageCursor::tag(page));
}

// ---- Replies

void TenderRecordsViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A page of a list a pull-down has replaced since.
    if (!page) return;
    const kit::Value answer(reply);
    // A refusal leaves listDataArr and totalNumber untouched; the cursor is told which page was
    // refused, and the server's own message is shown.
    if (!isSuccess(answer)) {
        list.refused(*page);
        showErrorBanner(replyMessage(answer));
        return;
    }
    const bool reload = page->number == 1;
    totalNumber = replyInteger(answer["totalNum"]);
    // The records the pages before this one count for.
    const std::int64_t counted = (page->number - 1) * kCountedPerReply;
    // Counts by page number, not by rows held. If a reply counted for 10, page 3 would have 20
    // records before it: a total of 25 means more, a total of exactly 20 means this page lies past
    // the end.
    const bool more = totalNumber > counted;
    // Page 1 is exempt, so a bid with no records yet opens without the banner.
    if (!more && !reload) showTextBanner("没有更多数据");
    if (totalNumber <= kCountedPerReply) {
        // The lookup can come back null, since an earlier reply may already have removed the
        // footer.
        if (auto footer = kit::LoadMoreFooter::of(*listView)) footer->removeFromSuperview();
        DataHelper::setExtraCellLineHidden(listView);
    }
    const auto rows = answer["list"].items();
    const std::size_t held = listDataArr.size();
    if (!rows.empty()) {
        if (reload) listDataArr.clear();
        for (const kit::Value& row : rows) {
            // Entries that are not objects are skipped, so a page may add fewer rows than the
            // server sent.
            if (row.isObject()) listDataArr.push_back(TenderRecords::fromRecord(row));
        }
    }
    // A page past the records the server reports is asked again next time.
    if (more) {
        list.read(*page, listDataArr.size() - held);
    } else {
        list.broughtNothing(*page);
    }
    // Runs for a page that brought nothing as well, so the table's row count is read again from
    // listDataArr after every accepted reply.
    listView->reloadData();
}

void TenderRecordsViewController::httpResponseFailure(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Error& error) {
    // Shows no banner itself; the cursor receives the task along with the error, and the rows
    // already loaded stay.
    list.failed(task, error);
}

void TenderRecordsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int TenderRecordsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(listDataArr.size());
}

std::shared_ptr<kit::TableViewCell> TenderRecordsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting for reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<AuctionRecordCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<AuctionRecordCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Guards the index, as the table may ask for a row that listDataArr no longer holds.
    if (row < listDataArr.size()) {
        const TenderRecords& record = listDataArr[row];
        cell->nameLabel->setText(record.userName);
        cell->bidLabel->setText(record.tendAmount);
        cell->timeLabel->setText(record.time);
    }
    // Drawn on each pass, outside the creation branch, because a reused cell may now stand at
    // another index path.
    Line::setDottedLineWithTableView(*cell, table, indexPath);
    return cell;
}

double TenderRecordsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// Selecting a record opens nothing; the selection is just cleared again.
void TenderRecordsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                          const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

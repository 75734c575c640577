/*
 * Shows the notices as a list that is refreshed by pulling and extended page by page. The header
 * and footer controls call getNetData() and getMoreData(), which only pass the wish on to `list`;
 * requestPage() turns a page into a server request, and readPage() turns a reply into notices.
 * Replies and failures go back to `list` together with their task, and the table callbacks then
 * read the rows. Tapping a row opens the notice by its content identifier.
 */
#include "info/more_notice_vc.h"

#include "info/latest_notice_cell.h"
#include "info/notice_detail_vc.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_table_view_cell_line.h"

namespace mw {

MoreNoticeVC::~MoreNoticeVC() = default;

void MoreNoticeVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("最新公告");
    view()->backgroundColor = kPageBackground;

    const auto self = sharedAs<MoreNoticeVC>();
    const kit::Size screen = mainScreenSize();
    listView =
        UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                        kit::TableViewCellSeparatorStyle::None, kit::Rect(0, 0, screen.width, screen.height));
    // The list is given its table before the refresh below starts, since that refresh already goes
    // through list.pull().
    list.showIn(listView);
    // Runs the first load once the list shows, through the same path a pull takes.
    kit::RefreshHeader::attach(*listView, self, &MoreNoticeVC::getNetData)->beginRefreshingAndRun();
    kit::LoadMoreFooter::attach(*listView, self, &MoreNoticeVC::getMoreData);
}

void MoreNoticeVC::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Nothing has to be sent for this to run, hence the null check; a cancelled request is dealt
    // with in httpResponseFailure().
    if (requestClient) requestClient->cancel();
}

// ---- Requests

NetWorkClient& MoreNoticeVC::client() {
    // Made on first use and then kept, so every page request goes through the same client and
    // viewWillDisappear() has a single one to cancel.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<MoreNoticeVC>());
    }
    return *requestClient;
}

std::shared_ptr<kit::DataTask> MoreNoticeVC::requestPage(const PageCursor::Page& page) {
    return client().requestGet(
        kServicePath,
        kit::Parameters{{"OPT", kOperation},
                        {"currPage", kit::format("%ld", static_cast<long>(page.number))},
                        {"pageSize", kPageSize}},
        PageCursor::tag(page));
}

void MoreNoticeVC::getNetData() {
    list.pull();
}

void MoreNoticeVC::getMoreData() {
    // While a page is out, its reply ends the indicator.
    list.more();
}

// ---- Replies

void MoreNoticeVC::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                       const kit::Json& reply) {
    const kit::Value answer(reply);
    // `list` judges the reply by its task; a banner appears only when the outcome counts as
    // refused, with the message taken from that same reply.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<LatestNoticeModel>> MoreNoticeVC::readPage(const kit::Value& reply) {
    // Every member is a notice, one that is no object an empty one; a missing
    // or null list reads as an empty page.
    std::vector<LatestNoticeModel> notices;
    for (const kit::Value& row : reply["newsList"].items())
        notices.push_back(LatestNoticeModel::fromRow(row));
    // The result always holds a vector, possibly an empty one; no input makes this return nullopt.
    return notices;
}

void MoreNoticeVC::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                       const kit::Error& error) {
    // Cancelled or failed: nothing to tell; the list ends the controls.
    list.failed(task, error);
}

// ---- Table

int MoreNoticeVC::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray.size());
}

std::shared_ptr<kit::TableViewCell> MoreNoticeVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made below.
    auto cell = std::dynamic_pointer_cast<LatestNoticeCell>(
        table.dequeueReusableCell(LatestNoticeCell::kReuseIdentifier));
    if (!cell) {
        cell =
            kit::make<LatestNoticeCell>(kit::TableViewCellStyle::Default, LatestNoticeCell::kReuseIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
    }
    if (const LatestNoticeModel* notice = list.at(indexPath.row)) cell->setCellModel(*notice);
    // The table's own separators are switched off in viewDidLoad(), so the line is set here. It is
    // done on every pass because a reused cell can come back at a different index path.
    Line::setCustomLineWithTableView(*cell, table, indexPath);
    return cell;
}

double MoreNoticeVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void MoreNoticeVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const LatestNoticeModel* notice = list.at(indexPath.row);
    // Without a notice at this row there is nothing to open; the row has already been deselected.
    if (!notice) return;
    auto detail = kit::make<NoticeDetailVC>();
    // Set before the push, so the detail page has its identifier by the time it is shown.
    detail->contentId = notice->contentId;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

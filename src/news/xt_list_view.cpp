#include "news/xt_list_view.h"

#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "info/info_news_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "news/xt_table_view_cell.h"
#include "screen/banners.h"

namespace mw {

namespace {

// With more rows than this, showing the second-to-last loads the next page.
constexpr std::size_t kAutoLoadAfterRows = 4;

}  // namespace

XTListView::~XTListView() = default;

// ---- Building

void XTListView::headerViewData() {
    adArrays.clear();
    // The banner takes a ring: the last banner, all of them, the first again.
    if (tempArrays.size() >= 2) {
        adArrays.push_back(tempArrays.back());
        adArrays.insert(adArrays.end(), tempArrays.begin(), tempArrays.end());
        adArrays.push_back(tempArrays.front());
    } else {
        adArrays = tempArrays;
    }
    adScrollView = kit::make<AdScrollView>(
        kit::Rect(0, 0, bounds().width(), kBannerHeight),
        std::static_pointer_cast<FocusImageFrameDelegate>(sharedAs<XTListView>()), adArrays, true);
}

void XTListView::addContentView() {
    const kit::Rect area = bounds();
    contentTableView = kit::make<kit::TableView>(kit::Rect(0, 0, area.width(), area.height() - kBottomInset),
                                                 kit::TableViewStyle::Plain);
    auto self = sharedAs<XTListView>();
    contentTableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    contentTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    contentTableView->setTableHeaderView(adScrollView);
    addSubview(contentTableView);
}

void XTListView::setupRefresh() {
    auto self = sharedAs<XTListView>();
    list.showIn(contentTableView);
    kit::RefreshHeader::attach(*contentTableView, self, &XTListView::headerRereshing);
    headerRereshing();
    kit::LoadMoreFooter::attach(*contentTableView, self, &XTListView::footerRereshing);
}

// ---- Loads

kit::Parameters XTListView::loadParameters(const std::string& typeId, long page) const {
    return {
        {"OPT", kServiceOperation},
        {"body", ""},
        {"id", typeId},
        {"currPage", kit::format("%ld", page)},
    };
}

std::filesystem::path XTListView::cachePath() const {
    return SandboxFile::GetCachePath() / infoFileName;
}

std::shared_ptr<kit::DataTask> XTListView::load(const PageCursor::Page& page) {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<XTListView>());
    }
    // Nothing goes without network: the list ends the spinners, and the stored
    // copy stands in for a page 1.
    return requestClient->requestGet(kServicePath, loadParameters(typeIdStr, page.number),
                                     PageCursor::tag(page));
}

bool XTListView::unanswered(const PageCursor::Page& page) {
    // Before the type names the cache (the load the refresh header starts),
    // there is none.
    if (page.number != 1 || infoFileName.empty()) return false;
    readCache(page);
    return true;
}

void XTListView::webData(const std::string& typeId) {
    typeIdStr = typeId;
    // Named before signing, so one type always has one cache file.
    infoFileName = CacheUtil::creatCacheFileName(loadParameters(typeId, 1));
    list.reload();
}

void XTListView::headerRereshing() {
    list.pull();
}

void XTListView::footerRereshing() {
    // While a page is out, its reply ends the indicator.
    list.more();
}

// ---- Replies

void XTListView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                     const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A page of a list shown before; the page that shows is still to come.
    if (!page) return;
    processData(reply, *page, false);
}

void XTListView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                     const kit::Error& error) {
    // The failed load is over; cancelling the client now would only stop
    // another load still on its way (the page starts two of page 1). A
    // failed page 1 shows the stored one through the list's stand-in.
    list.failed(task, error);
}

void XTListView::networkError() {
    // A page that could not be sent is the list's: it ends the animations,
    // and its stand-in shows the stored first page.
    hiddenRefreshView();
}

void XTListView::readCache(const PageCursor::Page& page) {
    // Before the type names the cache (the load the refresh header starts),
    // there is none.
    if (infoFileName.empty()) {
        list.drop(page);
        return;
    }
    cachedPage_.readPage(cachePath(), sharedAs<XTListView>(), &XTListView::list, page,
                         &XTListView::processData);
}

void XTListView::processData(const kit::Json& reply, const PageCursor::Page& page, bool isCache) {
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        list.refused(page);
        hiddenRefreshView();
        if (!isCache) showErrorBanner(replyMessage(answer));
        return;
    }
    // Only a first page is the list as it stands: a later page kept here
    // would show as the whole list after a failed reload.
    if (!isCache && page.number == 1 && !infoFileName.empty()) requestClient->keepReplyAs(cachePath());
    if (page.number == 1) dataSource.clear();

    std::vector<std::shared_ptr<NewsObject>> records;
    for (const kit::Value& item : answer["list"].items()) {
        // Something other than an article in the list is no row.
        if (item.isObject()) records.push_back(NewsObject::fromListItem(item));
    }
    // The list has no end: a page without articles adds nothing, and the
    // next pull-up asks for the page after it.
    list.read(page, records.size());
    reloadListViewDataSource(std::move(records));

    std::weak_ptr<XTListView> weak = sharedAs<XTListView>();
    kit::dispatchAfter(kRefreshEndDelay, [weak] {
        if (auto page = weak.lock()) page->hiddenRefreshView();
    });
}

void XTListView::hiddenRefreshView() {
    list.endRefreshing();
}

void XTListView::reloadListViewDataSource(std::vector<std::shared_ptr<NewsObject>> records) {
    dataSource.insert(dataSource.end(), records.begin(), records.end());
    if (contentTableView) contentTableView->reloadData();
}

// ---- Opening articles

void XTListView::openNews(const std::string& title, const std::string& newsId, bool fromRow) {
    const auto screen = InformationView.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) return;
    auto detail = kit::make<InfoNewsViewController>();
    detail->titleString = title;
    detail->newsId = newsId;
    if (fromRow) detail->typeStr = "返回";
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, fromRow);
}

void XTListView::foucusImageFrame(AdScrollView&, const std::shared_ptr<AdvertiseGallery>& item) {
    if (item) openNews(item->title, item->idStr, false);
}

// ---- Table

int XTListView::numberOfSectionsInTableView(kit::TableView&) {
    return dataSource.empty() ? 0 : 2;
}

int XTListView::numberOfRowsInSection(kit::TableView&, int section) {
    return section == 0 ? 1 : static_cast<int>(dataSource.size());
}

std::shared_ptr<kit::TableViewCell> XTListView::cellForRowAtIndexPath(kit::TableView& table,
                                                                      const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = table.dequeueReusableCell(kPlaceholderCell);
        if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kPlaceholderCell);
        cell->backgroundColor = kit::Color::lightGrayColor();
        // Pushed out of sight both ways, so no separator shows.
        cell->separatorInset = {0, 320, 0, -320};
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<XTTableViewCell>(table.dequeueReusableCell(kNewsCell));
    if (!cell) cell = kit::make<XTTableViewCell>(kit::TableViewCellStyle::Default, kNewsCell);
    cell->separatorInset = {0, 14, 0, 14};
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataSource.size()) cell->fillCellWithObject(dataSource[row]);
    return cell;
}

double XTListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) return 0;
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataSource.size() ? XTTableViewCell::rowHeightForObject(*dataSource[row])
                                   : XTTableViewCell::kRowHeight;
}

void XTListView::willDisplayCell(kit::TableView& table, kit::TableViewCell&,
                                 const kit::IndexPath& indexPath) {
    const std::size_t rows = dataSource.size();
    if (indexPath.section != 1 || rows <= kAutoLoadAfterRows) return;
    if (static_cast<std::size_t>(indexPath.row) != rows - 2) return;
    if (auto footer = kit::LoadMoreFooter::of(table); footer && !footer->isRefreshing()) {
        footer->beginRefreshingAndRun();
    }
}

void XTListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section != 1 || row >= dataSource.size()) return;
    openNews(dataSource[row]->title, dataSource[row]->newsId, true);
}

void XTListView::describeExtra(kit::Json& out) const {
    out["typeId"] = typeIdStr;
    out["rows"] = dataSource.size();
    out["pagesRead"] = list.cursor().pagesRead();
}

}  // namespace mw

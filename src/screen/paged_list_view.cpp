#include "screen/paged_list_view.h"

#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/ui_init_method.h"

namespace mw {

PagedListView::PagedListView(const kit::Rect& frame, PullUpIndicator pullUp, bool emptyReplySaysNoMore)
    : kit::View(frame), pullUp_(pullUp), emptyReplySaysNoMore_(emptyReplySaysNoMore) {}

PagedListView::~PagedListView() = default;

void PagedListView::init() {
    const auto self = sharedAs<PagedListView>();
    mainTableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                    kit::TableViewCellSeparatorStyle::None, bounds());
    list_.showIn(mainTableView);
    // The pages sit on their container's blue scroller, which must not show
    // through an empty or short page.
    backgroundColor = kit::Color::whiteColor();
}

void PagedListView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["totalNum"] = totalNum;
}

// ---- Loading

void PagedListView::headerRefresh() {
    if (rowCount() == 0) showData();
    installRefreshHeader();
}

void PagedListView::showData() {
    if (rowCount() != 0) return;
    // The header goes in first, so that it has a state to show; the state
    // alone runs nothing, the load is started here.
    installRefreshHeader();
    kit::RefreshHeader::of(*mainTableView)->beginRefreshing();
    loadFirstPage();
}

void PagedListView::installRefreshHeader() {
    if (kit::RefreshHeader::of(*mainTableView)) return;
    // The pull reads the list's kind at the time of the pull.
    kit::RefreshHeader::attach(*mainTableView, sharedAs<PagedListView>(), &PagedListView::loadFirstPage);
}

void PagedListView::loadFirstPage() {
    list_.pull(static_cast<int>(listKind()));
}

void PagedListView::getMoreData() {
    const auto held = static_cast<std::int64_t>(rowCount());
    if (held < totalNum) {
        // While a page is out, its reply stops the indicator.
        list_.more(static_cast<int>(listKind()));
        if (pullUp_ == PullUpIndicator::TurnsUntilReply && list_.cursor().isLoading()) return;
    } else if (held == totalNum) {
        showTextBanner(kNoMoreData);
    }
    if (auto footer = kit::LoadMoreFooter::of(*mainTableView)) footer->endRefreshing();
}

std::shared_ptr<kit::DataTask> PagedListView::getNetData(const PageCursor::Page& page) {
    auto parameters = parametersOf(page.number);
    // Nobody logged in: no request for an empty id.
    if (!parameters) return nullptr;
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<PagedListView>());
    }
    return requestClient->requestGet(kServicePath, *parameters, PageCursor::tag(page));
}

void PagedListView::hiddenRefreshView() {
    if (!mainTableView) return;
    if (totalNum > kRowsPerPage && !kit::LoadMoreFooter::of(*mainTableView))
        kit::LoadMoreFooter::attach(*mainTableView, sharedAs<PagedListView>(), &PagedListView::getMoreData);
    list_.endRefreshing();
}

// ---- Replies

void PagedListView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                        const kit::Json& reply) {
    const auto page = list_.pageOf(task);
    // A page of a list shown before: overtaken by a reload.
    if (!page) {
        hiddenRefreshView();
        return;
    }
    // The list shows another kind than the one the page was asked for.
    if (page->kind != listKind()) {
        list_.broughtNothing(*page);
        hiddenRefreshView();
        return;
    }
    const kit::Value answer(reply);
    if (isSuccess(answer)) {
        if (page->number == 1) clearRows();
        const std::size_t added = appendRows(answer, page->kind);
        totalNum = replyInteger(answer["totalNum"]);
        list_.read(*page, added);
        if (added == 0 && emptyReplySaysNoMore_) showTextBanner(kNoMoreData);
    } else {
        list_.refused(*page);
    }
    if (totalNum < kRowsPerPage) DataHelper::setExtraCellLineHidden(mainTableView);
    mainTableView->reloadData();
    hiddenRefreshView();
}

void PagedListView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                        const kit::Error& error) {
    // Pages given up for a pull-down: its reload ends the indicators.
    if (error.isCancellation() && !list_.holds(task)) return;
    list_.failed(task, error);
    hiddenRefreshView();
}

void PagedListView::networkError() {
    // Nothing was sent: a turning indicator would refuse every later pull.
    hiddenRefreshView();
}

// ---- Table

int PagedListView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(rowCount());
}

void PagedListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

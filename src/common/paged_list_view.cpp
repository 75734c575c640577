#include "common/paged_list_view.h"

#include <algorithm>
#include <charconv>

#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/data_helper.h"
#include "common/ui_init_method.h"
#include "kit/foundation/format.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"

namespace mw {

namespace {

struct RequestKey {
    std::int64_t kind = 0;
    std::int64_t page = 0;
};

// The kind and page a tag of requestTag() names; nothing for any other tag.
std::optional<RequestKey> requestKeyOf(const std::shared_ptr<kit::DataTask>& task) {
    if (!task) return std::nullopt;
    const auto* text = std::get_if<std::string>(&task->tag);
    if (!text) return std::nullopt;
    const std::size_t slash = text->find('/');
    if (slash == std::string::npos) return std::nullopt;
    RequestKey key;
    const char* begin = text->data();
    const char* end = begin + text->size();
    if (std::from_chars(begin, begin + slash, key.kind).ec != std::errc{}) return std::nullopt;
    const auto page = std::from_chars(begin + slash + 1, end, key.page);
    if (page.ec != std::errc{} || page.ptr != end) return std::nullopt;
    return key;
}

}  // namespace

PagedListView::PagedListView(const kit::Rect& frame, PullUpIndicator pullUp, bool emptyReplySaysNoMore)
    : kit::View(frame), pullUp_(pullUp), emptyReplySaysNoMore_(emptyReplySaysNoMore) {}

PagedListView::~PagedListView() = default;

void PagedListView::init() {
    const auto self = sharedAs<PagedListView>();
    mainTableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                    kit::TableViewCellSeparatorStyle::None, bounds());
    // The pages sit on their container's blue scroller, which must not show
    // through an empty or short page.
    backgroundColor = kit::Color::whiteColor();
}

void PagedListView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["totalNum"] = totalNum;
}

std::string PagedListView::requestTag(std::int64_t kind, std::int64_t page) {
    return kit::format("%ld/%ld", static_cast<long>(kind), static_cast<long>(page));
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
    getNetData(1);
}

void PagedListView::getMoreData() {
    const auto held = static_cast<std::int64_t>(rowCount());
    if (held < totalNum) {
        getNetData(pageSize);
        if (pullUp_ == PullUpIndicator::TurnsUntilReply) return;
    } else if (held == totalNum) {
        showTextBanner(kNoMoreData);
    }
    if (auto footer = kit::LoadMoreFooter::of(*mainTableView)) footer->endRefreshing();
}

void PagedListView::getNetData(std::int64_t page) {
    auto parameters = parametersOf(page);
    // Nobody logged in: no request for an empty id, and no turning indicator
    // waiting for a reply that never comes.
    if (!parameters) {
        hiddenRefreshView();
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<PagedListView>());
    }
    const auto task = requestClient->requestGet(kServicePath, *parameters, requestTag(listKind(), page));
    if (!task) return;
    if (page == 1) {
        furtherPages_.clear();
    } else {
        furtherPages_.push_back(task);
    }
}

bool PagedListView::takeFurtherPage(const std::shared_ptr<kit::DataTask>& task) {
    const auto found = std::find(furtherPages_.begin(), furtherPages_.end(), task);
    if (found == furtherPages_.end()) return false;
    furtherPages_.erase(found);
    return true;
}

void PagedListView::hiddenRefreshView() {
    if (!mainTableView) return;
    if (totalNum > kRowsPerPage && !kit::LoadMoreFooter::of(*mainTableView))
        kit::LoadMoreFooter::attach(*mainTableView, sharedAs<PagedListView>(), &PagedListView::getMoreData);
    if (auto header = kit::RefreshHeader::of(*mainTableView); header && header->isRefreshing())
        header->endRefreshing();
    if (auto footer = kit::LoadMoreFooter::of(*mainTableView); footer && footer->isRefreshing())
        footer->endRefreshing();
}

// ---- Replies

void PagedListView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                        const kit::Json& reply) {
    const auto key = requestKeyOf(task);
    const bool further = key && key->page > 1;
    const bool wanted = further ? takeFurtherPage(task) : true;
    // Another kind's reply, or a further page overtaken by a reload.
    if (!key || key->kind != listKind() || !wanted) {
        hiddenRefreshView();
        return;
    }
    const kit::Value answer(reply);
    if (isSuccess(answer)) {
        // Not the page that follows the rows held (asked for twice).
        if (further && key->page != pageSize) {
            hiddenRefreshView();
            return;
        }
        if (!further) clearRows();
        const std::size_t added = appendRows(answer, key->kind);
        totalNum = kit::integerValue(answer["totalNum"]);
        pageSize = key->page + 1;
        if (added == 0 && emptyReplySaysNoMore_) showTextBanner(kNoMoreData);
    }
    if (totalNum < kRowsPerPage) DataHelper::setExtraCellLineHidden(mainTableView);
    mainTableView->reloadData();
    hiddenRefreshView();
}

void PagedListView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                        const kit::Error&) {
    takeFurtherPage(task);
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

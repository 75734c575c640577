#include "account/capital_table_view.h"

#include <charconv>

#include "account/capital_cell.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/data_helper.h"
#include "common/ui_init_method.h"
#include "common/ui_table_view_cell_line.h"
#include "kit/foundation/format.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "user/user_info.h"

namespace mw {

CapitalTableView::~CapitalTableView() = default;

void CapitalTableView::init() {
    const auto self = sharedAs<CapitalTableView>();
    mainTableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                    kit::TableViewCellSeparatorStyle::None, bounds());
    // A plain table is white on the phone; the pages sit on the container's
    // blue scroller, which must not show through an empty or short page.
    backgroundColor = kit::Color::whiteColor();
}

void CapitalTableView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["capitalType"] = capitalType;
    out["totalNum"] = totalNum;
}

std::string CapitalTableView::requestTag(std::int64_t type, std::int64_t page) {
    return kit::format("%ld/%ld", static_cast<long>(type), static_cast<long>(page));
}

bool CapitalTableView::readTag(const std::shared_ptr<kit::DataTask>& task, std::int64_t& type,
                               std::int64_t& page) {
    if (!task) return false;
    const auto* tag = std::get_if<std::string>(&task->tag);
    if (!tag) return false;
    const std::size_t slash = tag->find('/');
    if (slash == std::string::npos) return false;
    const char* begin = tag->data();
    const char* end = begin + tag->size();
    return std::from_chars(begin, begin + slash, type).ec == std::errc() &&
           std::from_chars(begin + slash + 1, end, page).ec == std::errc();
}

void CapitalTableView::showDataWithIndex(std::int64_t index) {
    if (index == 0) capitalType = kIncome;
    if (index == 1) capitalType = kExpense;
    if (!dataArray.empty()) return;
    beginFirstLoad();
}

void CapitalTableView::headerRefresh() {
    if (dataArray.empty()) {
        beginFirstLoad();
        return;
    }
    installRefreshHeader();
}

void CapitalTableView::installRefreshHeader() {
    if (kit::RefreshHeader::of(*mainTableView)) return;
    // The pull reads the page's direction at the time of the pull.
    kit::RefreshHeader::attach(*mainTableView, sharedAs<CapitalTableView>(), &CapitalTableView::loadData);
}

void CapitalTableView::beginFirstLoad() {
    // The header goes in first, so that it has a state to show; the state
    // alone runs nothing, the load is started here.
    installRefreshHeader();
    kit::RefreshHeader::of(*mainTableView)->beginRefreshing();
    loadData();
}

void CapitalTableView::loadData() {
    pageSize = 1;
    getNetData(capitalType);
}

void CapitalTableView::getMoreData() {
    const auto held = static_cast<std::int64_t>(dataArray.size());
    if (held < totalNum) {
        getNetData(capitalType);
    } else if (held == totalNum) {
        showTextBanner(kNoMoreData);
    }
    if (auto footer = kit::LoadMoreFooter::of(*mainTableView)) footer->endRefreshing();
}

void CapitalTableView::getNetData(std::int64_t type) {
    // Nobody logged in: no request for an empty id, and no turning header
    // waiting for a reply that never comes.
    if (!currentUser()) {
        hiddenRefreshView();
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<CapitalTableView>());
    }
    kit::Parameters parameters{{"OPT", kOperation},
                               {"status", kit::format("%ld", static_cast<long>(type))},
                               {"currPage", kit::format("%ld", static_cast<long>(pageSize))},
                               {"pageSize", kit::format("%d", static_cast<int>(kPageSize))},
                               {"userId", currentUserId()}};
    requestClient->requestGet(kServicePath, parameters, requestTag(type, pageSize));
}

void CapitalTableView::hiddenRefreshView() {
    if (!mainTableView) return;
    if (totalNum > kPageSize && !kit::LoadMoreFooter::of(*mainTableView)) {
        kit::LoadMoreFooter::attach(*mainTableView, sharedAs<CapitalTableView>(),
                                    &CapitalTableView::getMoreData);
    }
    if (auto header = kit::RefreshHeader::of(*mainTableView); header && header->isRefreshing())
        header->endRefreshing();
}

void CapitalTableView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const kit::Json& reply) {
    std::int64_t type = 0;
    std::int64_t page = 0;
    // A reply for the other direction (the page was turned while it was out)
    // is not this list's.
    if (!readTag(task, type, page) || type != capitalType) {
        hiddenRefreshView();
        return;
    }
    const kit::Value answer(reply);
    if (isSuccess(answer)) {
        const bool isLoadMore = page > 1;
        if (isLoadMore && page != pageSize) {
            // Not the page that follows the rows held.
            hiddenRefreshView();
            return;
        }
        if (!isLoadMore) dataArray.clear();
        std::vector<CapitalModel> rows;
        for (const kit::Value& row : answer["userAccountList"].items()) {
            if (row.isObject()) rows.push_back(CapitalModel::fromRecord(row));
        }
        if (rows.empty()) {
            showTextBanner(kNoMoreData);
            mainTableView->reloadData();
            hiddenRefreshView();
            return;
        }
        dataArray.insert(dataArray.end(), rows.begin(), rows.end());
        totalNum = kit::integerValue(answer["totalNum"]);
        pageSize = page + 1;
    }
    mainTableView->reloadData();
    if (totalNum < kPageSize) DataHelper::setExtraCellLineHidden(mainTableView);
    hiddenRefreshView();
}

void CapitalTableView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                           const kit::Error&) {
    hiddenRefreshView();
}

void CapitalTableView::networkError() {
    // Nothing was sent: a turning header would refuse every later pull.
    hiddenRefreshView();
}

// ---- Table

int CapitalTableView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray.size());
}

std::shared_ptr<kit::TableViewCell> CapitalTableView::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CapitalCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<CapitalCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) cell->setCellModel(dataArray[row]);
    Line::setDottedLineWithTableView(*cell, table, indexPath);
    return cell;
}

void CapitalTableView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

#include "account/capital_table_view.h"

#include "account/capital_cell.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/ui_init_method.h"
#include "common/ui_table_view_cell_line.h"
#include "kit/foundation/format.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "user/user_info.h"

namespace mw {

CapitalTableView::~CapitalTableView() = default;

void CapitalTableView::init() {
    const auto self = sharedAs<CapitalTableView>();
    tableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                kit::TableViewCellSeparatorStyle::None, bounds());
    // A plain table is white on the phone; the pages sit on the container's
    // blue scroller, which must not show through an empty or short page.
    backgroundColor = kit::Color::whiteColor();
}

void CapitalTableView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["direction"] = direction;
}

std::string CapitalTableView::requestTag(std::int32_t direction, std::int64_t page) {
    return kit::format("%d/%ld", direction, static_cast<long>(page));
}

void CapitalTableView::showDataWithIndex(std::int64_t index) {
    if (index == 0) direction = kIncome;
    if (index == 1) direction = kExpense;
    if (!dataArray.empty()) return;
    beginFirstLoad();
    installRefreshHeader();
}

void CapitalTableView::headerRefresh() {
    if (dataArray.empty()) beginFirstLoad();
    installRefreshHeader();
}

void CapitalTableView::installRefreshHeader() {
    if (kit::RefreshHeader::of(*tableView)) return;
    kit::RefreshHeader::attach(*tableView, sharedAs<CapitalTableView>(), &CapitalTableView::pullDown);
}

void CapitalTableView::beginFirstLoad() {
    // The header goes in first, so that it has a state to show.
    installRefreshHeader();
    kit::RefreshHeader::of(*tableView)->beginRefreshing();
    currPage = 1;
    requestData();
}

void CapitalTableView::pullDown() {
    currPage = 1;
    requestData();
}

void CapitalTableView::requestData() {
    const auto user = currentUser();
    if (!user) {
        endRefreshing();
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<CapitalTableView>());
    }
    kit::Parameters parameters{{"OPT", kOperation},
                               {"status", kit::format("%d", direction)},
                               {"currPage", kit::format("%ld", static_cast<long>(currPage))},
                               {"pageSize", kPageSize},
                               {"userId", user->userId.value_or("")}};
    requestClient->requestGet(kServicePath, parameters, requestTag(direction, currPage));
}

void CapitalTableView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const kit::Json& reply) {
    endRefreshing();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) return;
    // Only page 1 is ever asked for: its rows replace the page's.
    if (!task || !task->hasTag(requestTag(direction, 1))) return;
    dataArray.clear();
    for (const kit::Value& row : answer["userAccountList"].items()) {
        if (row.isObject()) dataArray.push_back(CapitalModel::fromRecord(row));
    }
    if (dataArray.empty()) showTextBanner("没有更多数据");
    tableView->reloadData();
}

void CapitalTableView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                           const kit::Error&) {
    endRefreshing();
}

void CapitalTableView::networkError() {
    endRefreshing();
}

void CapitalTableView::endRefreshing() {
    if (!tableView) return;
    if (auto header = kit::RefreshHeader::of(*tableView); header && header->isRefreshing())
        header->endRefreshing();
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

}  // namespace mw

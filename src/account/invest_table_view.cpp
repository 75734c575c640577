#include "account/invest_table_view.h"

#include <charconv>

#include "account/invest_cell.h"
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

namespace {

bool isKind(std::int64_t index) {
    return index == InvestModel::kTenderRecords || index == InvestModel::kBeingRepaid ||
           index == InvestModel::kRepaid;
}

struct RequestKey {
    std::int64_t type = 0;
    std::int64_t page = 0;
};

// The kind and page a tag of requestTag() names; nothing for any other tag.
std::optional<RequestKey> requestKeyOf(const kit::DataTask& task) {
    const auto* text = std::get_if<std::string>(&task.tag);
    if (!text) return std::nullopt;
    const std::size_t slash = text->find('/');
    if (slash == std::string::npos) return std::nullopt;
    RequestKey key;
    const char* begin = text->data();
    const char* end = begin + text->size();
    if (std::from_chars(begin, begin + slash, key.type).ec != std::errc{}) return std::nullopt;
    const auto page = std::from_chars(begin + slash + 1, end, key.page);
    if (page.ec != std::errc{} || page.ptr != end) return std::nullopt;
    return key;
}

}  // namespace

InvestTableView::InvestTableView(const kit::Rect& frame, std::int64_t index) : kit::View(frame) {
    if (isKind(index)) investType = index;
}

InvestTableView::~InvestTableView() = default;

void InvestTableView::init() {
    const auto self = sharedAs<InvestTableView>();
    mainTableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                    kit::TableViewCellSeparatorStyle::None, bounds());
    // The pages sit on the container's blue scroller, which must not show
    // through an empty or short page.
    backgroundColor = kit::Color::whiteColor();
}

void InvestTableView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["investType"] = investType;
    out["totalNum"] = totalNum;
}

std::optional<std::string> InvestTableView::operationOf(std::int64_t type) {
    switch (type) {
        case InvestModel::kTenderRecords:
            return "35";
        case InvestModel::kBeingRepaid:
            return "161";
        case InvestModel::kRepaid:
            return "162";
        default:
            return std::nullopt;
    }
}

std::string InvestTableView::requestTag(std::int64_t type, std::int64_t page) {
    return kit::format("%ld/%ld", static_cast<long>(type), static_cast<long>(page));
}

// ---- Loading

void InvestTableView::headerRefresh() {
    if (dataArray.empty()) beginFirstLoad();
    installRefreshHeader();
}

void InvestTableView::showDataWithIndex(std::int64_t index) {
    if (isKind(index)) investType = index;
    if (!dataArray.empty()) return;
    beginFirstLoad();
}

void InvestTableView::installRefreshHeader() {
    if (kit::RefreshHeader::of(*mainTableView)) return;
    kit::RefreshHeader::attach(*mainTableView, sharedAs<InvestTableView>(),
                               &InvestTableView::getRecomendData);
}

void InvestTableView::beginFirstLoad() {
    // The header goes in first, so that it has a state to show; the kit call
    // only shows the state, the page loads by itself.
    installRefreshHeader();
    kit::RefreshHeader::of(*mainTableView)->beginRefreshing();
    getRecomendData();
}

void InvestTableView::getRecomendData() {
    getNetData(1);
}

void InvestTableView::getMoreData() {
    const auto held = static_cast<std::int64_t>(dataArray.size());
    if (held < totalNum) {
        getNetData(pageSize);
        return;
    }
    if (held == totalNum) showTextBanner(kNoMoreData);
    hiddenRefreshView();
}

void InvestTableView::getNetData(std::int64_t page) {
    const auto user = currentUser();
    const auto operation = operationOf(investType);
    // Without a user the screen asks for a login; the page only stops turning.
    if (!user || !operation) {
        hiddenRefreshView();
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<InvestTableView>());
    }
    kit::Parameters parameters{{"OPT", *operation},
                               {"currPage", kit::format("%ld", static_cast<long>(page))},
                               {"pageSize", kPageSize},
                               {"userId", user->userId.value_or("")}};
    requestClient->requestGet(kServicePath, parameters, requestTag(investType, page));
}

void InvestTableView::hiddenRefreshView() {
    if (!mainTableView) return;
    if (totalNum > kRowsPerPage && !kit::LoadMoreFooter::of(*mainTableView))
        kit::LoadMoreFooter::attach(*mainTableView, sharedAs<InvestTableView>(),
                                    &InvestTableView::getMoreData);
    if (auto header = kit::RefreshHeader::of(*mainTableView); header && header->isRefreshing())
        header->endRefreshing();
    if (auto footer = kit::LoadMoreFooter::of(*mainTableView); footer && footer->isRefreshing())
        footer->endRefreshing();
}

// ---- Replies

void InvestTableView::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                          const kit::Json& reply) {
    const kit::Value answer(reply);
    const auto key = task ? requestKeyOf(*task) : std::nullopt;
    // A reply of another kind than the page's own (its index was changed
    // while the request was out) is not shown here.
    if (key && key->type == investType && isSuccess(answer)) {
        if (key->page == 1) dataArray.clear();
        totalNum = kit::integerValue(answer["totalNum"]);
        for (const kit::Value& row : answer["list"].items()) {
            if (row.isObject()) dataArray.push_back(InvestModel::fromRow(row, key->type));
        }
        pageSize = key->page + 1;
    }
    if (totalNum < kRowsPerPage) DataHelper::setExtraCellLineHidden(mainTableView);
    mainTableView->reloadData();
    hiddenRefreshView();
}

void InvestTableView::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                          const kit::Error&) {
    hiddenRefreshView();
}

void InvestTableView::networkError() {
    hiddenRefreshView();
}

// ---- Table

int InvestTableView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray.size());
}

std::shared_ptr<kit::TableViewCell> InvestTableView::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<InvestCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<InvestCell>(kit::TableViewCellStyle::Default, kCellIdentifier,
                                     investType != InvestModel::kTenderRecords);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row >= 0 && row < dataArray.size()) cell->setInvestModel(dataArray[row], investType);
    Line::setDottedLineWithTableView(*cell, table, indexPath);
    return cell;
}

double InvestTableView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return investType == InvestModel::kTenderRecords ? InvestCell::kShortRowHeight
                                                     : InvestCell::kLongRowHeight;
}

void InvestTableView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw

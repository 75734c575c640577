#include "account/financial_bills_view_controller.h"

#include "account/f_bill_detail_view_controller.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/list_search_bar.h"
#include "common/server_time_text.h"
#include "common/ui_init_method.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "signin/framed_form_look.h"
#include "user/re_login.h"

namespace mw {

FinancialBillsViewController::~FinancialBillsViewController() = default;

// ---- Life

void FinancialBillsViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void FinancialBillsViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void FinancialBillsViewController::initData() {
    payType = 0;
    isOverType = 0;
    keyType = 0;
    currPage = 0;
    total = 0;
    collectionArrays.clear();
    sections.clearTitles();
    sections.clearRows();
}

void FinancialBillsViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<FinancialBillsViewController>();
    auto page = view();
    page->backgroundColor = kit::Color::redColor();
    const kit::Rect bounds = page->bounds();
    listView = UIInitTableView(page, self, self, kit::TableViewStyle::Grouped,
                               kit::TableViewCellSeparatorStyle::SingleLine,
                               kit::Rect(0, 0, bounds.width(), bounds.height() - 104));
    kit::RefreshHeader::attach(*listView, self, &FinancialBillsViewController::headerRereshing);
    kit::LoadMoreFooter::attach(*listView, self, &FinancialBillsViewController::footerRereshing);
    headerRereshing();
}

void FinancialBillsViewController::initNavigationBar() {
    const auto self = sharedAs<FinancialBillsViewController>();
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &FinancialBillsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto cancel = kit::make<kit::BarButtonItem>("取消", kit::BarButtonItemStyle::Plain);
    cancel->tintColor = kit::Color::whiteColor();
    cancel->setTargetAction(self, &FinancialBillsViewController::cancelClick);
    navigationItem()->setRightBarButtonItem(cancel);
    searchBar =
        makeListSearchBar(kit::Rect(0, 50, 140, 40), std::static_pointer_cast<kit::SearchBarDelegate>(self));
    searchBar->setPlaceholder(kPlaceholder);
    navigationItem()->setTitleView(searchBar);
}

void FinancialBillsViewController::cancelClick() {
    if (searchBar) searchBar->resignFirstResponder();
}

void FinancialBillsViewController::backClick() {
    dismissViewController(true);
}

// ---- Requests

void FinancialBillsViewController::headerRereshing() {
    requestData(1, kFirstPage);
}

void FinancialBillsViewController::footerRereshing() {
    requestData(currPage + 1, kNextPage);
}

void FinancialBillsViewController::searchBarSearchButtonClicked(kit::SearchBar& bar) {
    bar.resignFirstResponder();
    requestData(1, kFirstPage);
}

void FinancialBillsViewController::chooseAtSection(int section, int index) {
    switch (section) {
        case 0:
            payType = index;
            break;
        case 1:
            isOverType = index;
            break;
        case 2:
            keyType = index;
            break;
        default:
            break;
    }
    requestData(1, kFirstPage);
}

NetWorkClient& FinancialBillsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<FinancialBillsViewController>());
    }
    return *requestClient;
}

void FinancialBillsViewController::requestData(std::int64_t page, int kind) {
    const auto user = currentUser();
    if (!user) {
        hiddenRefreshView();
        ReLogin::outTheTimeRelogin(sharedAs<FinancialBillsViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        kit::Parameters{{"OPT", kOperation},
                                        {"body", ""},
                                        {"id", user->userId.value_or("")},
                                        {"payType", kit::format("%d", payType)},
                                        {"isOverType", kit::format("%d", isOverType)},
                                        {"keyType", kit::format("%d", keyType)},
                                        {"key", searchBar ? searchBar->text() : std::string()},
                                        {"currPage", kit::format("%ld", static_cast<long>(page))}},
                        kind);
}

// ---- Replies

FinancialBills FinancialBillsViewController::billFromRow(const kit::Value& row) {
    FinancialBills bill;
    bill.title = displayText(row["title"]);
    bill.userId = displayText(row["user_id"]);
    bill.incomeAmounts = kit::doubleValue(row["income_amounts"]);
    bill.sign = displayText(row["sign"]);
    bill.status = static_cast<std::int32_t>(kit::intValue(row["status"]));
    bill.kId = displayText(row["id"]);
    bill.time = serverTimeText(row["repayment_time"], "MM-dd");
    bill.time1 = serverTimeText(row["repayment_time"], "yyyy年MM月");
    return bill;
}

void FinancialBillsViewController::httpResponseSuccess(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Json& reply) {
    if (!task || !(task->hasTag(kFirstPage) || task->hasTag(kNextPage))) return;
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kFirstPage)) {
        collectionArrays.clear();
        sections.clearTitles();
        currPage = 1;
    } else {
        currPage += 1;
    }
    total = kit::integerValue(answer["totalNum"]);
    std::vector<FinancialBills> arrived;
    for (const kit::Value& row : answer["list"].items()) {
        if (row.isObject()) arrived.push_back(billFromRow(row));
    }
    collectionArrays.insert(collectionArrays.end(), arrived.begin(), arrived.end());
    sections.addMonthsOf(arrived);
    sections.rebuild(collectionArrays);
    listView->reloadData();
}

void FinancialBillsViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Error&) {
    hiddenRefreshView();
}

void FinancialBillsViewController::networkError() {
    hiddenRefreshView();
    showErrorBanner("无可用网络");
}

void FinancialBillsViewController::hiddenRefreshView() {
    if (!listView) return;
    auto header = kit::RefreshHeader::of(*listView);
    if (header && !header->hidden && header->isRefreshing()) header->endRefreshing();
    auto footer = kit::LoadMoreFooter::of(*listView);
    if (footer && !footer->hidden && footer->isRefreshing()) footer->endRefreshing();
}

// ---- Rows

std::string FinancialBillsViewController::overdueBadge(std::int32_t status) {
    switch (status) {
        case -2:
        case -3:
        case -4:
        case -6:
            return FinancialBillsCell::kOverdueBadge;
        default:
            return {};
    }
}

std::string FinancialBillsViewController::repayBadge(std::int32_t status) {
    switch (status) {
        case 0:
        case -3:
        case -4:
            return FinancialBillsCell::kReceivedBadge;
        case kTransferred:
            return FinancialBillsCell::kTransferredBadge;
        default:
            return FinancialBillsCell::kNotReceivedBadge;
    }
}

void FinancialBillsViewController::showBill(FinancialBillsCell& cell, const FinancialBills& bill) {
    cell.titleLabel->setText(bill.title);
    cell.moneyLabel->setText(kit::format("%.2f元", bill.incomeAmounts));
    cell.timeLabel->setText(bill.time);
    // The badges start under the amount's left edge, side by side.
    const double x = cell.moneyLabel->frame().x();
    const std::string overdue = overdueBadge(bill.status);
    if (!overdue.empty()) {
        cell.overdueView->image = kit::Image::named(overdue);
        cell.overdueView->setFrame(kit::Rect(x, 30, 20, 20));
        cell.repayView->setFrame(kit::Rect(x + 24, 30, 30, 20));
    } else {
        cell.overdueView->image = nullptr;
        cell.overdueView->setFrame(kit::Rect(x, 30, 0, 0));
        cell.repayView->setFrame(kit::Rect(x, 30, 32, 20));
    }
    cell.repayView->image = kit::Image::named(repayBadge(bill.status));
    cell.userInteractionEnabled = bill.status != kTransferred;
}

const FinancialBills* FinancialBillsViewController::billAt(const kit::IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.row < 0) return nullptr;
    const auto& rows = sections.rowsInSection(static_cast<std::size_t>(indexPath.section));
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < rows.size() ? &rows[row] : nullptr;
}

int FinancialBillsViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(sections.sectionCount());
}

std::optional<std::string> FinancialBillsViewController::titleForHeaderInSection(kit::TableView&,
                                                                                 int section) {
    if (section < 0) return std::nullopt;
    return sections.titleOfSection(static_cast<std::size_t>(section));
}

int FinancialBillsViewController::numberOfRowsInSection(kit::TableView&, int section) {
    if (section < 0) return 0;
    return static_cast<int>(sections.rowsInSection(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<kit::TableViewCell> FinancialBillsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<FinancialBillsCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<FinancialBillsCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    if (const FinancialBills* bill = billAt(indexPath)) showBill(*cell, *bill);
    return cell;
}

double FinancialBillsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double FinancialBillsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double FinancialBillsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

void FinancialBillsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const FinancialBills* bill = billAt(indexPath);
    if (!bill) return;
    // A bill without an identifier opens too: its statement then asks for
    // nothing and its rows say why they open nothing.
    auto detail = kit::make<FBillDetailViewController>();
    detail->sign = bill->sign;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

#include "account/my_collection_borrows_view_controller.h"

#include <algorithm>

#include "account/collection_borrows_table_view_cell.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/image_address.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "user/re_login.h"

namespace mw {

namespace {

// The removal's tag and the "bidId" it sends.
std::string removalTag(std::int64_t bidId) {
    return kit::format("%ld", static_cast<long>(bidId));
}

}  // namespace

MyCollectionBorrowsViewController::~MyCollectionBorrowsViewController() = default;

// ---- Life

void MyCollectionBorrowsViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void MyCollectionBorrowsViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void MyCollectionBorrowsViewController::initData() {
    dataArrays.clear();
}

void MyCollectionBorrowsViewController::initView() {
    const auto self = sharedAs<MyCollectionBorrowsViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::rgb(245, 245, 245);
    tableView = kit::make<kit::TableView>(
        kit::Rect(0, 0, page->bounds().width(), page->bounds().height() - kTopInset),
        kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    kit::RefreshHeader::attach(*tableView, self, &MyCollectionBorrowsViewController::headerRereshing);
    headerRereshing();
}

// ---- Requests

NetWorkClient& MyCollectionBorrowsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<MyCollectionBorrowsViewController>());
    }
    return *requestClient;
}

void MyCollectionBorrowsViewController::headerRereshing() {
    requestData();
}

void MyCollectionBorrowsViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        hiddenRefreshView();
        ReLogin::outTheTimeRelogin(sharedAs<MyCollectionBorrowsViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                        kRequestList);
}

// ---- Reading a favourite

CollectionBorrow MyCollectionBorrowsViewController::borrowOf(const kit::Value& record) {
    CollectionBorrow bid;
    bid.rowId = displayText(record["id"]);
    bid.title = displayText(record["title"]);
    bid.type = imageAddress(record["small_image_filename"]);
    bid.status = kit::integerValue(record["status"]);
    // A null level (or one without a picture) leaves the badge empty.
    bid.creditLevel = imageAddress(record["creditLevelApp"]["imageFilename"]);
    bid.amount = kit::doubleValue(record["amount"]);
    bid.apr = kit::doubleValue(record["apr"]);
    // A fractional term counts its whole months (days, years) only.
    bid.period = kit::integerValue(record["period"]);
    bid.periodUnit = kit::integerValue(record["period_unit"]);
    bid.productItemCount = kit::integerValue(record["product_item_count"]);
    bid.userItemCountTrue = kit::integerValue(record["user_item_count_true"]);
    bid.bidId = kit::integerValue(record["bid_id"]);
    return bid;
}

// ---- Replies

void MyCollectionBorrowsViewController::startRequest() {}

void MyCollectionBorrowsViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task) return;
    if (task->hasTag(kRequestList)) {
        dataArrays.clear();
        for (const kit::Value& record : answer["list"].items()) {
            if (record.isObject()) dataArrays.push_back(borrowOf(record));
        }
        tableView->reloadData();
        return;
    }
    if (const auto* removed = std::get_if<std::string>(&task->tag)) {
        // The bid this removal was sent for, wherever the list holds it now.
        const auto found =
            std::find_if(dataArrays.begin(), dataArrays.end(),
                         [&](const CollectionBorrow& bid) { return removalTag(bid.bidId) == *removed; });
        if (found != dataArrays.end()) {
            const int section = static_cast<int>(found - dataArrays.begin());
            dataArrays.erase(found);
            tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
        }
        showSuccessBanner(replyMessage(answer));
    }
}

void MyCollectionBorrowsViewController::httpResponseFailure(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>&,
                                                            const kit::Error&) {
    hiddenRefreshView();
}

void MyCollectionBorrowsViewController::networkError() {
    hiddenRefreshView();
    showErrorBanner("无可用网络");
}

void MyCollectionBorrowsViewController::hiddenRefreshView() {
    if (!tableView) return;
    auto header = kit::RefreshHeader::of(*tableView);
    if (header && !header->hidden && header->isRefreshing()) header->endRefreshing();
}

// ---- Table

const CollectionBorrow* MyCollectionBorrowsViewController::recordAt(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= dataArrays.size()) return nullptr;
    return &dataArrays[static_cast<std::size_t>(section)];
}

int MyCollectionBorrowsViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int MyCollectionBorrowsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MyCollectionBorrowsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<CollectionBorrowsTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<CollectionBorrowsTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    if (const CollectionBorrow* record = recordAt(indexPath.section)) cell->fillCellWithObject(*record);
    return cell;
}

bool MyCollectionBorrowsViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void MyCollectionBorrowsViewController::commitEditingStyle(kit::TableView&,
                                                           kit::TableViewCellEditingStyle style,
                                                           const kit::IndexPath& indexPath) {
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const CollectionBorrow* record = recordAt(indexPath.section);
    if (!record) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<MyCollectionBorrowsViewController>());
        return;
    }
    const std::string id = removalTag(record->bidId);
    client().requestGet(
        kServicePath,
        {{"OPT", kRemoveOperation}, {"body", ""}, {"userId", user->userId.value_or("")}, {"bidId", id}}, id);
}

double MyCollectionBorrowsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double MyCollectionBorrowsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double MyCollectionBorrowsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

void MyCollectionBorrowsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const CollectionBorrow* record = recordAt(indexPath.section);
    if (!record) return;
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = record->rowId;
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

#include "account/my_collection_obligations_view_controller.h"

#include <algorithm>
#include <cmath>

#include "app/app_delegate.h"
#include "common/banners.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "transfer/creditor_transfer_table_view_cell.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "user/re_login.h"

namespace mw {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;

// The removal's tag: the id of its favourite record.
std::string removalTag(std::int64_t attentionDebtId) {
    return kit::format("%ld", static_cast<long>(attentionDebtId));
}

// The seconds since 1970 of a time object's "time" (milliseconds); nothing
// when the object or its member is missing or not a number.
std::optional<double> instantOf(const kit::Value& time) {
    const kit::Value millis = time["time"];
    if (!millis.isNumber()) return std::nullopt;
    return kit::doubleValue(millis) / 1000;
}

}  // namespace

MyCollectionObligationsViewController::~MyCollectionObligationsViewController() = default;

// ---- Life

void MyCollectionObligationsViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void MyCollectionObligationsViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void MyCollectionObligationsViewController::initData() {
    dataArrays.clear();
}

void MyCollectionObligationsViewController::initView() {
    const auto self = sharedAs<MyCollectionObligationsViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::rgb(245, 245, 245);
    tableView = kit::make<kit::TableView>(
        kit::Rect(0, 0, page->bounds().width(), page->bounds().height() - kTopInset),
        kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    kit::RefreshHeader::attach(*tableView, self, &MyCollectionObligationsViewController::headerRereshing);
    headerRereshing();
}

// ---- Requests

NetWorkClient& MyCollectionObligationsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<MyCollectionObligationsViewController>());
    }
    return *requestClient;
}

void MyCollectionObligationsViewController::headerRereshing() {
    requestData();
}

void MyCollectionObligationsViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        hiddenRefreshView();
        ReLogin::outTheTimeRelogin(sharedAs<MyCollectionObligationsViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                        kRequestList);
}

void MyCollectionObligationsViewController::readData() {
    dataArrays.clear();
    if (const auto list = kit::Bundle::main().propertyList(kSampleList)) {
        for (const kit::Value& sample : kit::Value(*list).items()) {
            if (!sample.isObject()) continue;
            CreditorTransfer transfer;
            transfer.title = displayText(sample["title"]);
            transfer.content = displayText(sample["content"]);
            transfer.principal = kit::doubleValue(sample["principal"]);
            transfer.minPrincipal = kit::doubleValue(sample["minPrincipal"]);
            transfer.currentPrincipal = kit::doubleValue(sample["currentPrincipal"]);
            dataArrays.push_back(std::move(transfer));
        }
    }
    if (tableView) tableView->reloadData();
}

// ---- Reading a favourite

std::pair<std::string, std::string> MyCollectionObligationsViewController::remainingTime(
    std::int64_t seconds) {
    if (seconds >= kSecondsPerDay)
        return {kit::format("%ld", static_cast<long>(seconds / kSecondsPerDay)), "天"};
    // The remainder keeps the sign, so a past end never reads as time left.
    const std::int64_t rest = seconds % kSecondsPerDay;
    if (rest >= kSecondsPerHour) return {kit::format("%ld", static_cast<long>(rest / kSecondsPerHour)), "时"};
    const std::int64_t withinHour = rest % kSecondsPerHour;
    if (withinHour >= kSecondsPerMinute)
        return {kit::format("%ld", static_cast<long>(withinHour / kSecondsPerMinute)), "分"};
    return {"0", "分"};
}

CreditorTransfer MyCollectionObligationsViewController::transferOf(const kit::Value& record, double now) {
    CreditorTransfer transfer;
    transfer.title = displayText(record["transfer_title"]);
    transfer.apr = displayText(record["apr"]);
    transfer.content = displayText(record["transfer_reason"]);
    transfer.attentionDebtId = kit::integerValue(record["id"]);
    transfer.creditorId = kit::integerValue(record["invest_transfer_id"]);
    transfer.principal = kit::doubleValue(record["debt_amount"]);
    transfer.minPrincipal = kit::doubleValue(record["transfer_price"]);
    transfer.currentPrincipal = kit::doubleValue(record["max_offer_price"]);
    transfer.isQuality = kit::boolValue(record["is_quality_debt"]);

    const double wholeNow = std::floor(now);
    if (const auto end = instantOf(record["end_time"])) {
        transfer.sortTime = static_cast<std::int64_t>(std::trunc(*end - wholeNow));
    }
    std::tie(transfer.time, transfer.units) = remainingTime(transfer.sortTime);
    if (const auto repayment = instantOf(record["repayment_time"])) {
        transfer.repaytime = static_cast<std::int32_t>(std::floor(*repayment) - wholeNow);
    }
    return transfer;
}

// ---- Replies

void MyCollectionObligationsViewController::startRequest() {}

void MyCollectionObligationsViewController::httpResponseSuccess(NetWorkClient&,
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
        const double now = kit::Clock::current().now();
        for (const kit::Value& record : answer["list"].items()) {
            if (record.isObject()) dataArrays.push_back(transferOf(record, now));
        }
        tableView->reloadData();
        return;
    }
    if (const auto* removed = std::get_if<std::string>(&task->tag)) {
        // The favourite this removal was sent for, wherever the list holds it now.
        const auto found =
            std::find_if(dataArrays.begin(), dataArrays.end(), [&](const CreditorTransfer& transfer) {
                return removalTag(transfer.attentionDebtId) == *removed;
            });
        if (found != dataArrays.end()) {
            const int section = static_cast<int>(found - dataArrays.begin());
            dataArrays.erase(found);
            tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
        }
        showSuccessBanner(replyMessage(answer));
    }
}

void MyCollectionObligationsViewController::httpResponseFailure(NetWorkClient&,
                                                                const std::shared_ptr<kit::DataTask>&,
                                                                const kit::Error&) {
    hiddenRefreshView();
}

void MyCollectionObligationsViewController::networkError() {
    hiddenRefreshView();
    showErrorBanner("无可用网络");
}

void MyCollectionObligationsViewController::hiddenRefreshView() {
    if (!tableView) return;
    auto header = kit::RefreshHeader::of(*tableView);
    if (header && !header->hidden && header->isRefreshing()) header->endRefreshing();
}

// ---- Table

const CreditorTransfer* MyCollectionObligationsViewController::recordAt(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= dataArrays.size()) return nullptr;
    return &dataArrays[static_cast<std::size_t>(section)];
}

int MyCollectionObligationsViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int MyCollectionObligationsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MyCollectionObligationsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<CreditorTransferTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = kit::make<CreditorTransferTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
    if (const CreditorTransfer* record = recordAt(indexPath.section)) cell->fillCellWithObject(*record);
    return cell;
}

bool MyCollectionObligationsViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void MyCollectionObligationsViewController::commitEditingStyle(kit::TableView&,
                                                               kit::TableViewCellEditingStyle style,
                                                               const kit::IndexPath& indexPath) {
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const CreditorTransfer* record = recordAt(indexPath.section);
    if (!record) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<MyCollectionObligationsViewController>());
        return;
    }
    const std::string id = removalTag(record->attentionDebtId);
    client().requestGet(kServicePath,
                        {{"OPT", kRemoveOperation},
                         {"body", ""},
                         {"userId", user->userId.value_or("")},
                         {"attentionDebtId", id}},
                        id);
}

double MyCollectionObligationsViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                      const kit::IndexPath&) {
    return kRowHeight;
}

double MyCollectionObligationsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double MyCollectionObligationsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void MyCollectionObligationsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                    const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const CreditorTransfer* record = recordAt(indexPath.section);
    if (!record) return;
    auto detail = kit::make<DetailsOfCreditorViewController>();
    detail->creditorId = kit::format("%ld", static_cast<long>(record->creditorId));
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw

/*
 * Maps the reply's collected transfers to CreditorTransfer values and derives the time left on
 * each from one reading of the clock. Rows from the reply pass through recordOf into transferOf,
 * which calls remainingTime for the text and unit shown; cellFor, removalIdOf and detailOf then
 * work from the finished record. readData is a separate route that fills the same `dataArrays`
 * from a bundled list.
 */
#include "account/my_collection_obligations_view_controller.h"

#include <cmath>
#include <optional>

#include "common/clamped_seconds.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "net/reply.h"
#include "transfer/creditor_transfer_table_view_cell.h"
#include "transfer/details_of_creditor_view_controller.h"

namespace mw {

namespace {

constexpr std::int64_t kSecondsInDay = 86400;
constexpr std::int64_t kSecondsInHour = 3600;
constexpr std::int64_t kSecondsInMinute = 60;

}  // namespace

MyCollectionObligationsViewController::MyCollectionObligationsViewController()
    : FavouritesListViewController(
          Tab{kListOperation, kRemoveOperation, "attentionDebtId", kRowHeight, kSectionGap, kSectionGap}) {}

MyCollectionObligationsViewController::~MyCollectionObligationsViewController() = default;

// The old rows go first, so a missing sample list leaves the table empty rather than stale.
// Samples set just five members; the ids, times and the rest keep the defaults of
// CreditorTransfer.
void MyCollectionObligationsViewController::readData() {
    dataArrays.clear();
    if (const auto list = kit::Bundle::main().propertyList(kSampleList)) {
        for (const kit::Value& sample : kit::Value(*list).items()) {
            // An entry that is not an object is dropped and adds no blank row.
            if (!sample.isObject()) continue;
            CreditorTransfer transfer;
            transfer.title = displayText(sample["title"]);
            transfer.content = displayText(sample["content"]);
            transfer.principal = replyDouble(sample["principal"]);
            transfer.minPrincipal = replyDouble(sample["minPrincipal"]);
            transfer.currentPrincipal = replyDouble(sample["currentPrincipal"]);
            dataArrays.push_back(std::move(transfer));
        }
    }
    // The table may not exist yet; the rows then simply wait in `dataArrays`.
    if (tableView) tableView->reloadData();
}

// Shows only the largest unit that fits and cuts off the rest: 90000 seconds give "1" 天, 7300 give
// "2" 时 and 150 give "2" 分. The order of the tests, from days down, is what picks the unit.
std::pair<std::string, std::string> MyCollectionObligationsViewController::remainingTime(
    std::int64_t seconds) {
    if (seconds >= kSecondsInDay)
        return {kit::format("%ld", static_cast<long>(seconds / kSecondsInDay)), "天"};
    // The remainder keeps the sign, so a past end never reads as time left.
    const std::int64_t rest = seconds % kSecondsInDay;
    // A negative remainder fails this test and the next. For -90000 seconds `rest` is -3600 and
    // `withinHour` is 0, so the result is "0" 分.
    if (rest >= kSecondsInHour) return {kit::format("%ld", static_cast<long>(rest / kSecondsInHour)), "时"};
    const std::int64_t withinHour = rest % kSecondsInHour;
    if (withinHour >= kSecondsInMinute)
        return {kit::format("%ld", static_cast<long>(withinHour / kSecondsInMinute)), "分"};
    // Reached with less than a minute left, with none, or with an end already past.
    return {"0", "分"};
}

CreditorTransfer MyCollectionObligationsViewController::transferOf(const kit::Value& record, double now) {
    CreditorTransfer transfer;
    transfer.title = displayText(record["transfer_title"]);
    transfer.apr = displayText(record["apr"]);
    transfer.content = displayText(record["transfer_reason"]);
    // The favourite's own id serves removal, while "invest_transfer_id" names the transfer itself
    // and opens its detail. Swapping them would act on the wrong record.
    transfer.attentionDebtId = replyInteger(record["id"]);
    transfer.creditorId = replyInteger(record["invest_transfer_id"]);
    transfer.principal = replyDouble(record["debt_amount"]);
    transfer.minPrincipal = replyDouble(record["transfer_price"]);
    transfer.currentPrincipal = replyDouble(record["max_offer_price"]);
    transfer.isQuality = kit::boolValue(record["is_quality_debt"]);

    // Both differences below count from the same whole second. With `now` at 1000.9 and an end at
    // 1060, this gives 60 seconds and "1" 分; the raw clock would give 59.1, cut to 59, and show
    // "0" 分.
    const double wholeNow = std::floor(now);
    if (const auto end = epochSecondsOf(record["end_time"])) {
        transfer.sortTime = static_cast<std::int64_t>(std::trunc(*end - wholeNow));
    }
    // Has to follow the end time step, because the text and unit are computed from `sortTime`.
    std::tie(transfer.time, transfer.units) = remainingTime(transfer.sortTime);
    if (const auto repayment = epochSecondsOf(record["repayment_time"])) {
        // Stores seconds counted from now, not a date. Flooring the repayment time first keeps the
        // difference whole, and clampedSeconds bounds it before it is stored.
        transfer.repaytime = clampedSeconds(std::floor(*repayment) - wholeNow);
    }
    return transfer;
}

CreditorTransfer MyCollectionObligationsViewController::recordOf(const kit::Value& row, double now) const {
    return transferOf(row, now);
}

std::int64_t MyCollectionObligationsViewController::removalIdOf(const CreditorTransfer& record) const {
    return record.attentionDebtId;
}

std::shared_ptr<kit::TableViewCell> MyCollectionObligationsViewController::cellFor(
    kit::TableView& table, const CreditorTransfer* record) {
    auto cell =
        std::dynamic_pointer_cast<CreditorTransferTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    // Unlike the bids' cell, this one is given no disclosure indicator here.
    if (!cell)
        cell = kit::make<CreditorTransferTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
    if (record) cell->fillCellWithObject(*record);
    return cell;
}

std::shared_ptr<kit::ViewController> MyCollectionObligationsViewController::detailOf(
    const CreditorTransfer& record) const {
    auto detail = kit::make<DetailsOfCreditorViewController>();
    // The detail takes its id as text, so the number is formatted here.
    detail->creditorId = kit::format("%ld", static_cast<long>(record.creditorId));
    return detail;
}

}  // namespace mw

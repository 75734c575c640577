/*
 * Lists and removes the lender's favourite transfers by joining favourite records with the
 * account's auctions. Records come from the data file and from keep(); a removal only notes the
 * id, and the readers filter by it. Both the added records and the removed ids sit behind shared
 * pointers, so the handlers in the registry and the object install() returns see the same changes.
 */
#include "collected_transfer_operations.h"

#include <stdexcept>

#include "server_time.h"
#include "service_reply.h"

namespace standin {

namespace {

// Where the records keep() makes are numbered from.
constexpr long long kFirstKeptId = 9501;

// Brings ids to one text form, so that a number 9501 and a string "9501" compare equal, also with
// the text of a query. A missing member gives an empty text.
std::string rowText(const nlohmann::json& row, const char* key) {
    const auto value = row.find(key);
    if (value == row.end()) return {};
    return value->is_string() ? value->get<std::string>() : value->dump();
}

std::string idOf(const nlohmann::json& row) {
    return rowText(row, "id");
}

}  // namespace

CollectedTransferOperations::CollectedTransferOperations(nlohmann::json favourites, std::string demoUserId)
    : favourites_(std::move(favourites)), demoUserId_(std::move(demoUserId)) {}

CollectedTransferOperations CollectedTransferOperations::install(OperationRegistry& operations,
                                                                 const DataFiles& data) {
    const auto file = data.operations().find(kList);
    if (file == data.operations().end())
        throw std::runtime_error(std::string("the data has no ") + kList + ".json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // Without a profile id the lender's id stays empty, and both operations then refuse everyone.
    CollectedTransferOperations favourites(file->second, profile.value("id", std::string()));
    favourites.addTo(operations);
    return favourites;
}

void CollectedTransferOperations::addTo(OperationRegistry& operations) const {
    // The handlers hold copies and so do not depend on this object's lifetime; the copies still
    // share its removed ids and added records.
    const CollectedTransferOperations self = *this;
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.list(query, account.transferAuctions(), std::chrono::system_clock::now());
    });
    operations.add(kRemove, [self](const ServiceQuery& query, DemoAccount&) { return self.remove(query); });
}

bool CollectedTransferOperations::kept(const nlohmann::json& row) const {
    return !removed_->contains(idOf(row));
}

std::vector<nlohmann::json> CollectedTransferOperations::allRows() const {
    std::vector<nlohmann::json> rows;
    for (const auto& row : favourites_.value("list", nlohmann::json::array())) {
        // Entries that are not objects are dropped here, as the value() calls on rows in list()
        // would throw on them.
        if (row.is_object()) rows.push_back(row);
    }
    rows.insert(rows.end(), added_->begin(), added_->end());
    return rows;
}

std::string CollectedTransferOperations::keptAs(const std::string& transferId) const {
    for (const auto& row : allRows()) {
        // A removed record does not count, so a transfer can be kept again after its removal.
        if (kept(row) && rowText(row, "invest_transfer_id") == transferId) return idOf(row);
    }
    return {};
}

// Can be const because it changes only what the shared pointer points to.
std::string CollectedTransferOperations::keep(const nlohmann::json& transferId) const {
    // Records never leave added_, even when removed, so its size gives a fresh id each time: 9501,
    // then 9502. Erasing a record instead would hand out an id again, perhaps one already in
    // removed_, and hide the new record.
    const nlohmann::json row{{"id", kFirstKeptId + static_cast<long long>(added_->size())},
                             {"invest_transfer_id", transferId}};
    if (!keptAs(rowText(row, "invest_transfer_id")).empty()) return {};
    added_->push_back(row);
    return idOf(row);
}

// One `now` serves every row, so all the times in a reply are counted from the same moment.
nlohmann::json CollectedTransferOperations::list(const ServiceQuery& query, const TransferAuctions& transfers,
                                                 std::chrono::system_clock::time_point now) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& row : allRows()) {
        if (!kept(row)) continue;
        const TransferAuctions::Auction* auction = transfers.find(rowText(row, "invest_transfer_id"));
        if (auction == nullptr) continue;
        const nlohmann::json& facts = auction->facts;
        // The two ids come from the favourite record, the title, reason and rate from the
        // transfer's facts, and the money figures from the auction itself. Facts that are missing
        // go out as null, a missing quality mark as false.
        list.push_back(
            {{"id", row.value("id", nlohmann::json())},
             {"invest_transfer_id", row.value("invest_transfer_id", nlohmann::json())},
             {"transfer_title", facts.value("title", nlohmann::json())},
             {"transfer_reason", facts.value("reason", nlohmann::json())},
             {"apr", facts.value("apr", nlohmann::json())},
             {"debt_amount", TransferAuctions::figure(auction->principal)},
             {"transfer_price", TransferAuctions::figure(auction->basePrice)},
             {"max_offer_price", TransferAuctions::figure(auction->maxPrice)},
             {"is_quality_debt", facts.value("isQuality", false)},
             {"end_time", timeObject(facts.value("endsInSeconds", nlohmann::json()), now)},
             {"repayment_time", timeObject(facts.value("repaysInSeconds", nlohmann::json()), now)}});
    }
    return ServiceReply::success({{"list", list}});
}

nlohmann::json CollectedTransferOperations::remove(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_) return notTheLender();
    const std::string id = query.value("attentionDebtId");
    for (const auto& row : allRows()) {
        // Testing kept() as well makes a second removal of the same id end in the refusal below.
        if (idOf(row) == id && kept(row)) {
            removed_->insert(id);
            return ServiceReply::success({{"msg", "取消收藏成功"}});
        }
    }
    return ServiceReply::failure(ServiceReply::kRefused, "该债权未收藏");
}

}  // namespace standin

/*
 * Lists the tenders of one bid by joining two sources: those made during the run, kept in the
 * account by TenderOperation, and the seeded rows of the data file. Both are gathered into one
 * array before a page is cut from it, so the total and the page borders cover the two together.
 * Installing it also installs the lender's own list of tenders.
 */
#include "tender_records_operation.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "lender_tenders_operation.h"
#include "query_fields.h"
#include "service_reply.h"

namespace standin {

void TenderRecordsOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 12.json (tender records)");
    operations.add(kCode, TenderRecordsOperation(file->second));
    // The lender's own list of its tenders reads the same records.
    LenderTendersOperation::install(operations, data);
}

nlohmann::json TenderRecordsOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string borrowId = query.value("borrowId");
    if (account.findBid(borrowId) == nullptr)
        return ServiceReply::failure(ServiceReply::kRefused, "借款标不存在");

    nlohmann::json rows = nlohmann::json::array();
    const nlohmann::json& made = account.tenderRecords();
    // Tenders are appended as they are made, so walking backwards gives newest first. The array
    // holds the tenders of all bids, hence the filter; "borrowId" is left out of the answered row.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (it->value("borrowId", std::string()) != borrowId) continue;
        rows.push_back(
            {{"name", (*it)["name"]}, {"invest_amount", (*it)["invest_amount"]}, {"time", (*it)["time"]}});
    }
    const auto records = data_.find("records");
    if (records != data_.end() && records->is_object()) {
        const auto seeded = records->find(borrowId);
        if (seeded != records->end() && seeded->is_array()) {
            for (const auto& row : *seeded) rows.push_back(row);
        }
    }

    nlohmann::json list = nlohmann::json::array();
    // Page 2 starts at row 18, so of 20 rows it gets the last two. When the start lies past the
    // end the loop does not run and the list stays empty.
    const std::size_t first = (pageNumber(query.value("currPage")) - 1) * kPageSize;
    for (std::size_t i = first; i < rows.size() && i < first + kPageSize; ++i) list.push_back(rows[i]);
    return ServiceReply::success({{"totalNum", rows.size()}, {"list", std::move(list)}});
}

}  // namespace standin

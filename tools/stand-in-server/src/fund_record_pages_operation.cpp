/*
 * Shares operation 97 between two handlers, chosen by whether the query has "purpose". The handler
 * registered earlier is copied at install, so it must be there first, and a lambda then sends each
 * request to the paged list or to that copy. The rows are copied too and stay the same for the
 * whole run.
 */
#include "fund_record_pages_operation.h"

#include <charconv>
#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

void FundRecordPagesOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const OperationRegistry::Handler* earlier = operations.find(kCode);
    if (!earlier) throw std::runtime_error("operation 97 has no handler to share with the fund-record pages");
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end() || !file->second.contains("purposeRecords") ||
        !file->second.at("purposeRecords").is_array())
        throw std::runtime_error("97.json has no \"purposeRecords\" array");
    // A numeric id is dumped to text, so 15 becomes "15" and can equal the query's "id". at()
    // throws when the profile or its id is missing.
    const nlohmann::json& id = data.account().at("profile").at("id");
    const FundRecordPagesOperation pages(file->second.at("purposeRecords"),
                                         id.is_string() ? id.get<std::string>() : id.dump());
    operations.add(kCode, [pages, others = *earlier](const ServiceQuery& query, DemoAccount& account) {
        return query.has("purpose") ? pages(query, account) : others(query, account);
    });
}

nlohmann::json FundRecordPagesOperation::operator()(const ServiceQuery& query, DemoAccount&) const {
    if (query.value("id") != demoUserId_) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    nlohmann::json list = nlohmann::json::array();
    // Pages count from 1, so page 3 starts at index 20. A start past the last row skips the loop
    // and still reports the full count.
    const std::size_t first = (pageNumber(query.value("currPage")) - 1) * kPageSize;
    for (std::size_t i = first; i < rows_.size() && i < first + kPageSize; ++i) list.push_back(rows_[i]);
    return ServiceReply::success({{"page", {{"page", std::move(list)}, {"totalCount", rows_.size()}}}});
}

}  // namespace standin

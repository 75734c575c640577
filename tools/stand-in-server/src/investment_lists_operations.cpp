/*
 * Serves three paged investment lists from one data file. install checks the file's shape first,
 * so that a broken file fails at start-up and not on a request. It then builds one
 * InvestmentListsOperations, and each handler captures its own copy of it. All three codes end in
 * page(), but two of them branch first: 35 with "id" goes to a DataFileOperation over the bills,
 * and 162 without "userId" goes to the handler found in the registry beforehand.
 */
#include "investment_lists_operations.h"

#include <charconv>
#include <stdexcept>

#include "data_file_operation.h"
#include "query_fields.h"
#include "service_reply.h"

namespace standin {

void InvestmentListsOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kTenderRecords);
    if (file == data.operations().end() || !file->second.contains("lists") ||
        !file->second.at("lists").is_object())
        throw std::runtime_error("35.json has no \"lists\" object");
    const nlohmann::json& lists = file->second.at("lists");
    for (const char* code : {kTenderRecords, kBeingRepaid, kRepaid}) {
        if (!lists.contains(code) || !lists.at(code).is_array())
            throw std::runtime_error(std::string("35.json has no \"lists\" array for ") + code);
    }
    // The earlier 162 handler has to be looked up before this method registers its own under that
    // code. The lambda below keeps a copy of it as "others".
    const OperationRegistry::Handler* products = operations.find(kRepaid);
    if (!products) throw std::runtime_error("operation 162 has no handler to share with the repaid bids");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const InvestmentListsOperations self(lists, profile.value("id", std::string()));
    if (!file->second.contains("bills")) throw std::runtime_error("35.json has no \"bills\"");
    try {
        DataFiles::validateOperation(file->second.at("bills"));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("35.json's \"bills\": ") + error.what());
    }
    const DataFileOperation bills(file->second.at("bills"));
    operations.add(kTenderRecords, [self, bills](const ServiceQuery& query, DemoAccount& account) {
        if (!query.has("id")) return self.page(kTenderRecords, query);
        // page() checks "userId", but the bill list is asked for with "id", so this branch makes
        // the lender check itself.
        if (!self.isDemoLender(query.value("id")))
            return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
        return bills(query, account);
    });
    operations.add(kBeingRepaid, [self](const ServiceQuery& query, DemoAccount&) {
        return self.page(kBeingRepaid, query);
    });
    operations.add(kRepaid, [self, others = *products](const ServiceQuery& query, DemoAccount& account) {
        return query.has("userId") ? self.page(kRepaid, query) : others(query, account);
    });
}

nlohmann::json InvestmentListsOperations::page(const std::string& code, const ServiceQuery& query) const {
    if (!isDemoLender(query.value("userId")))
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const nlohmann::json& rows = lists_.at(code);
    nlohmann::json list = nlohmann::json::array();
    // The client's "pageSize" is not read. With 45 rows, "currPage" 3 gives first = 40 and the
    // loop stops at the end of the rows, so 5 rows go out while "totalNum" stays 45.
    const std::size_t first = (pageNumber(query.value("currPage")) - 1) * kPageSize;
    for (std::size_t i = first; i < rows.size() && i < first + kPageSize; ++i) list.push_back(rows[i]);
    return ServiceReply::success({{"totalNum", rows.size()}, {"list", std::move(list)}});
}

}  // namespace standin

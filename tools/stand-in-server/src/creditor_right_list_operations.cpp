/*
 * Serves two paged lists out of one shared book, to the demo lender alone. install takes the
 * lender's id from the account data and registers a handler for each list. A handler checks the
 * request's "id", reads the book's current rows and has pageOfRows cut out the page and the
 * members to send; the book itself is not changed here.
 */
#include "creditor_right_list_operations.h"

#include <charconv>
#include <initializer_list>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

namespace {

// Page `currPage` of `rows`, each cut down to `keys` (a key the row lacks
// goes out as null).
nlohmann::json pageOfRows(const nlohmann::json& rows, const std::string& currPage,
                          std::initializer_list<const char*> keys) {
    nlohmann::json page = nlohmann::json::array();
    // Pages count from 1: page 2 gives first = (2 - 1) * 5 = 5, so rows 5 to 9. For a page past
    // the end, first is not below rows.size(), the loop does not run and the array stays empty.
    const std::size_t first = (pageNumber(currPage) - 1) * CreditorRightListOperations::kPageSize;
    for (std::size_t i = first; i < rows.size() && i < first + CreditorRightListOperations::kPageSize; ++i) {
        nlohmann::json row = nlohmann::json::object();
        for (const char* key : keys) row[key] = rows[i].value(key, nlohmann::json());
        page.push_back(std::move(row));
    }
    return page;
}

}  // namespace

CreditorRightListOperations::CreditorRightListOperations(std::shared_ptr<CreditorRightBook> book,
                                                         std::string demoUserId)
    : book_(std::move(book)), demoUserId_(std::move(demoUserId)) {}

void CreditorRightListOperations::install(OperationRegistry& operations,
                                          std::shared_ptr<CreditorRightBook> book, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // Without a profile "id" the lender's id is empty, and both lists then refuse every request.
    const CreditorRightListOperations lists(std::move(book), profile.value("id", std::string()));
    // Each handler holds its own copy of lists, but the copies share one book through the
    // shared_ptr, which also keeps it alive after install returns.
    operations.add(kTransfers,
                   [lists](const ServiceQuery& query, DemoAccount&) { return lists.transfers(query); });
    operations.add(kAssignments,
                   [lists](const ServiceQuery& query, DemoAccount&) { return lists.assignments(query); });
}

nlohmann::json CreditorRightListOperations::transfers(const ServiceQuery& query) const {
    // The empty check is needed because a request without "id" reads as empty text, which would
    // otherwise equal a missing lender id.
    if (demoUserId_.empty() || query.value("id") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    return ServiceReply::success({{"list", pageOfRows(book_->transfers(), query.value("currPage"),
                                                      {"title", "status", "type", "transfer_price",
                                                       "max_price", "sign", "name", "end_time"})}});
}

nlohmann::json CreditorRightListOperations::assignments(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    nlohmann::json page = pageOfRows(book_->assignments(), query.value("currPage"),
                                     {"title", "status", "type", "transfer_price", "max_price", "signId",
                                      "sign", "name", "transaction_time"});
    // pageOfRows gives an empty array for a page without rows, so the null this list answers with
    // has to be put in here.
    if (page.empty()) page = nullptr;
    return ServiceReply::success({{"list", page}});
}

}  // namespace standin

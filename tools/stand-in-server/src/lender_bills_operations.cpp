/*
 * Answers three lookups from JSON documents loaded once at installation. install gathers the
 * documents and the demo lender's id into a temporary object, and addTo registers handlers that
 * work on copies of it. Each request passes the lender check first; the two bill operations then
 * go through findBill and check the entry's type before they put it into the reply.
 */
#include "lender_bills_operations.h"

#include <stdexcept>

#include "data_files.h"
#include "service_reply.h"

namespace standin {

namespace {

nlohmann::json unknownBill() {
    return ServiceReply::failure(ServiceReply::kRefused, "账单不存在");
}

}  // namespace

LenderBillsOperations::LenderBillsOperations(nlohmann::json completed, nlohmann::json loans,
                                             nlohmann::json payments, std::string demoUserId)
    : completed_(std::move(completed)),
      loans_(std::move(loans)),
      payments_(std::move(payments)),
      demoUserId_(std::move(demoUserId)) {}

void LenderBillsOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    LenderBillsOperations(dataFile(data, kCompleted), dataFile(data, kBillLoan),
                          dataFile(data, kBillPayments), profile.value("id", std::string()))
        .addTo(operations);
}

void LenderBillsOperations::addTo(OperationRegistry& operations) const {
    // The handlers outlive the temporary that install creates, so they capture a copy and not
    // "this".
    const LenderBillsOperations self = *this;
    operations.add(kCompleted,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.completed(query); });
    operations.add(kBillLoan,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.billLoan(query); });
    operations.add(kBillPayments,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.billPayments(query); });
}

// The pointer leads into the document passed in, so it is valid only as long as that document. A
// missing or non-object "bills" gives null, just as an unknown bill does.
const nlohmann::json* LenderBillsOperations::findBill(const nlohmann::json& data, const std::string& billId) {
    const auto bills = data.find("bills");
    if (bills == data.end() || !bills->is_object()) return nullptr;
    const auto bill = bills->find(billId);
    return bill == bills->end() ? nullptr : &*bill;
}

nlohmann::json LenderBillsOperations::completed(const ServiceQuery& query) const {
    // Without the test for an empty demoUserId_, an account without a profile id would match a
    // request whose "id" is empty.
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    return ServiceReply::success({{"list", completed_.value("list", nlohmann::json::array())}});
}

nlohmann::json LenderBillsOperations::billLoan(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    const nlohmann::json* loan = findBill(loans_, query.value("billId"));
    // The entry becomes the reply's top level, so it has to be an object; 39 needs an array
    // instead, because it sends its entry as "list".
    if (loan == nullptr || !loan->is_object()) return unknownBill();
    return ServiceReply::success(*loan);
}

nlohmann::json LenderBillsOperations::billPayments(const ServiceQuery& query) const {
    // This operation carries the user in "user_id", where the other two use "id".
    if (demoUserId_.empty() || query.value("user_id") != demoUserId_) return notTheLender();
    const nlohmann::json* payments = findBill(payments_, query.value("billId"));
    if (payments == nullptr || !payments->is_array()) return unknownBill();
    return ServiceReply::success({{"list", *payments}});
}

}  // namespace standin

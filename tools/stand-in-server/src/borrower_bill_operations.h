#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "borrower_bill_book.h"
#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// The demo borrower's bills over a BorrowerBillBook, for the demo account's
// "id" only (the demo borrower is the demo lender):
// - 87, the bill list: "page" {"page": rows, "totalCount"}, "key" searched in
//   the loans' titles ("payType", "isOverType", "keyType" filter nothing);
// - 88, one bill by "billId": platform, hotline, its loan's periods and the
//   bill with the live balances;
// - 89, repays bill "billId": the deal password "dealPwd" as the client
//   enciphers it, "payAmount" the amount due, an unpaid bill and a balance
//   that covers it; the amount leaves the balance and the total;
// - 38 for a bill of the book; any other bill goes on to the 38 registered
//   before (the lender's bills).
class BorrowerBillOperations {
  public:
    static constexpr const char* kList = "87";
    static constexpr const char* kDetail = "88";
    static constexpr const char* kRepay = "89";
    static constexpr const char* kLoan = "38";

    BorrowerBillOperations(std::shared_ptr<BorrowerBillBook> book, std::string demoUserId,
                           std::string userName);

    // Registers 87, 88, 89 and 38 (after the lender's 38, which it keeps
    // answering for the lender's bills). Throws std::runtime_error when a
    // data file it needs is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json detail(const ServiceQuery& query, const DemoAccount& account) const;
    nlohmann::json repay(const ServiceQuery& query, DemoAccount& account) const;
    // nullopt-like null when the bill is not the borrower's.
    nlohmann::json loan(const ServiceQuery& query) const;
    bool holds(const std::string& billId) const { return book_->find(billId) != nullptr; }

  private:
    bool isDemoUser(const ServiceQuery& query) const;

    std::shared_ptr<BorrowerBillBook> book_;
    std::string demoUserId_;
    std::string userName_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's finished investments and the bills it receives, all read
// from the data files and answered for the demo lender only:
// - 44, the completed investments of user "id": data/44.json's "list", whole
//   (the client always asks for page 1).
// - 38, the loan behind bill "billId" for user "id": data/38.json's "bills"
//   entry, its members at the top level of the reply.
// - 39, the payments received on bill "billId" for user "user_id":
//   data/39.json's "bills" entry as "list".
// Another user (or none) is refused, as is a bill the data does not hold.
class LenderBillsOperations {
  public:
    static constexpr const char* kCompleted = "44";
    static constexpr const char* kBillLoan = "38";
    static constexpr const char* kBillPayments = "39";

    LenderBillsOperations(nlohmann::json completed, nlohmann::json loans, nlohmann::json payments,
                          std::string demoUserId);

    // Registers 44, 38 and 39 over their data files and the demo lender.
    // Throws std::runtime_error when one of the files is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json completed(const ServiceQuery& query) const;
    nlohmann::json billLoan(const ServiceQuery& query) const;
    nlohmann::json billPayments(const ServiceQuery& query) const;

  private:
    // The bill's entry in `bills` ("bills" of a data file), or null.
    static const nlohmann::json* findBill(const nlohmann::json& data, const std::string& billId);

    nlohmann::json completed_;
    nlohmann::json loans_;
    nlohmann::json payments_;
    std::string demoUserId_;
};

}  // namespace standin

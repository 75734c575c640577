#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "creditor_right_book.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's answers to creditor rights offered to it directly, on
// the assignment over the transfer "sign" in the shared CreditorRightBook:
// - 59 accepts an offer awaiting its answer (status 2): it turns 3, awaiting
//   confirmation;
// - 60 rejects such an offer: it turns -1;
// - 51 confirms an accepted one (status 3): it turns 1, acquired, and the
//   transfer, when the book holds it, 3.
// The client sends no user; a request that carries "id" is answered for the
// demo lender only. An unknown sign or an assignment in another status is
// refused and changes nothing; the next 53 shows every change.
class DirectedOfferOperations {
  public:
    static constexpr const char* kAccept = "59";
    static constexpr const char* kReject = "60";
    static constexpr const char* kConfirm = "51";

    DirectedOfferOperations(std::shared_ptr<CreditorRightBook> book, std::string demoUserId);

    // Registers 59, 60 and 51 over `book`; the demo lender is account.json's
    // profile "id".
    static void install(OperationRegistry& operations, std::shared_ptr<CreditorRightBook> book,
                        const DataFiles& data);

    nlohmann::json accept(const ServiceQuery& query) const;
    nlohmann::json reject(const ServiceQuery& query) const;
    nlohmann::json confirm(const ServiceQuery& query) const;

  private:
    // The assignment the query names in status `from`, or the refusal.
    nlohmann::json* assignmentIn(const ServiceQuery& query, int from, nlohmann::json& refusal) const;

    std::shared_ptr<CreditorRightBook> book_;
    std::string demoUserId_;
};

}  // namespace standin

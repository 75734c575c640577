#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "creditor_right_book.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's two lists of its own creditor rights, read from the book
// as it stands, kPageSize rows a page from "currPage" (anything but a whole
// number from 1 asks for page 1):
// - 45, the transfers it put up: "title", "status", "type",
//   "transfer_price", "max_price", "sign", "name" and "end_time";
// - 53, the rights it bids on or was offered: the same with "signId" and
//   "transaction_time" in place of "end_time"; a page past the last one
//   answers a null "list" (45 an empty one).
// Both for user "id" only; another user, or none, is refused.
class CreditorRightListOperations {
  public:
    static constexpr const char* kTransfers = "45";
    static constexpr const char* kAssignments = "53";
    static constexpr std::size_t kPageSize = 5;

    CreditorRightListOperations(std::shared_ptr<CreditorRightBook> book, std::string demoUserId);

    // Registers 45 and 53 over `book` for the demo lender of data/account.json.
    static void install(OperationRegistry& operations, std::shared_ptr<CreditorRightBook> book,
                        const DataFiles& data);

    nlohmann::json transfers(const ServiceQuery& query) const;
    nlohmann::json assignments(const ServiceQuery& query) const;

  private:
    std::shared_ptr<CreditorRightBook> book_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 40, the demo lender's tenders ("我的投标记录"), answered as
// data/40.json answers it with the tenders made in this run (operation 16
// records them in the account) in front of the lender's rows, newest first:
// each as "bid_id" with its bid's "title", the money as a two-decimal
// "invest_amount" (a tender in shares records their money), its "time" and
// "transfer_status" 0, so a tender shows in the lender's own list as it shows
// in the bid's records (12). Everyone else gets the file's refusal.
class LenderTendersOperation {
  public:
    static constexpr const char* kCode = "40";

    LenderTendersOperation(nlohmann::json data, std::string demoUserId)
        : data_(std::move(data)), demoUserId_(std::move(demoUserId)) {}

    // Registers the operation over data/40.json for the demo lender of
    // data/account.json. Throws std::runtime_error when the file has no
    // variant that lists that lender's rows.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json data_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 26, the VIP application of user "id" for "openTime" months:
// the demo lender only, and a whole number of months no shorter than the
// minimum of the fee terms (data/151.json). Accepted, the demo lender is a
// VIP for the rest of the run: the login reply's "vipStatus" reads "1".
class VipApplicationOperation {
  public:
    static constexpr const char* kCode = "26";
    static constexpr const char* kFeeTerms = "151";

    VipApplicationOperation(std::string demoUserId, long minimumMonths);

    // Registers 26 over the fee terms and the demo lender. Throws
    // std::runtime_error when the fee terms are missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    std::string demoUserId_;
    long minimumMonths_;
};

}  // namespace standin

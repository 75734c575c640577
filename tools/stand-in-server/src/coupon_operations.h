#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's rate-increase coupons (data/182.json), answered for the
// demo lender's "userId" only; neither operation takes "body":
// - 182, 20 coupons a page from "currPage" as "rateIncreaseList", with
//   "total" (all of them) as text;
// - 181, gives coupon "rateIncrease" to "userName", which must be one of the
//   file's "recipients" (a user name or a phone; the lender's own name and
//   phone are refused). Only a coupon the lender may still give (not used,
//   not given) goes; it reads state 3 from then on, for the rest of the run.
class CouponOperations {
  public:
    static constexpr const char* kList = "182";
    static constexpr const char* kGive = "181";
    static constexpr int kPageSize = 20;

    CouponOperations(nlohmann::json coupons, std::set<std::string> recipients, std::string demoUserId);

    // Throws std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json give(const ServiceQuery& query) const;

  private:
    // Shared by the copies the registry keeps, so a give-away shows in the list.
    std::shared_ptr<nlohmann::json> coupons_;
    std::set<std::string> recipients_;
    std::string demoUserId_;
};

}  // namespace standin

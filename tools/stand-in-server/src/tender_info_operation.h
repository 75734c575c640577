#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"
#include "tender_terms.h"

namespace standin {

// Operation 15, the tender terms of bid "borrowId" and the lender's balance
// and coupons (TenderTerms); a bid the catalogue lacks is refused.
class TenderInfoOperation {
  public:
    static constexpr const char* kCode = "15";

    explicit TenderInfoOperation(std::shared_ptr<const TenderTerms> terms) : terms_(std::move(terms)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    std::shared_ptr<const TenderTerms> terms_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 5, the first step of password recovery: "cellPhone" an account's
// mobile and "randomCode" the SMS code sent to it. Success uses the code up
// and allows that phone one password reset (operation 6).
class CodeVerificationOperation {
  public:
    static constexpr const char* kCode = "5";

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
};

}  // namespace standin

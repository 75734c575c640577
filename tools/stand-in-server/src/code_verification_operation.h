#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 5, the first step of password recovery: "cellPhone" an account's
// mobile and "randomCode" the SMS code sent to it. Success uses the code up
// and allows that phone one password reset (operation 6). For the demo
// lender's safe phone it also counts as the SMS step the deal-password
// setting (operation 103) needs.
class CodeVerificationOperation {
  public:
    static constexpr const char* kCode = "5";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit CodeVerificationOperation(Clock clock = std::chrono::system_clock::now)
        : clock_(std::move(clock)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    Clock clock_;
};

}  // namespace standin

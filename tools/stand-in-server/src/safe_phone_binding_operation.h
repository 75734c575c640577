#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 7: user "id" (the demo lender only) binds "cellPhone", a
// mainland mobile of no other account, with the "randomCode" sent to it
// (operation 4). Its request carries no proof that the safety answers were
// checked (operation 102), so it is accepted only within
// SecurityChecks::kLasts of that check, once. The next login's "mobile" and
// the next 111 show the number.
class SafePhoneBindingOperation {
  public:
    static constexpr const char* kCode = "7";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit SafePhoneBindingOperation(std::string demoUserId, Clock clock = std::chrono::system_clock::now)
        : demoUserId_(std::move(demoUserId)), clock_(std::move(clock)) {}

    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    std::string demoUserId_;
    Clock clock_;
};

}  // namespace standin

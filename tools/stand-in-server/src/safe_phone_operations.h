#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "safe_phone_state.h"
#include "service_query.h"

namespace standin {

// The demo lender's safe phone (its profile "mobile") and moving it to a new
// number. Nothing is really sent: a number "gets" the demo's fixed SMS code,
// which the account remembers for that number until a step uses it.
// - 111, the safe phone of user "id": "phoneNum" and "status" "1" (bound).
// - 4, an SMS code to "cellPhone", any mainland mobile (no user named).
// - 175, user "userId" proves to hold "oldMobile", the current number, with
//   the "code" sent to it.
// - 172, an SMS code to "cellPhone", the new number of user "userId"; a
//   number of another account is refused.
// - 171, user "userId" moves from "oldMobile" to "newMobile" with the "code"
//   sent to the new number, only within SafePhoneState::kProofLasts after a
//   175 and once per 175. The next login's "mobile" and the next 111 show it.
// Operations naming a user answer for the demo lender only.
class SafePhoneOperations {
  public:
    static constexpr const char* kReading = "111";
    static constexpr const char* kCurrentCode = "4";
    static constexpr const char* kProof = "175";
    static constexpr const char* kNewCode = "172";
    static constexpr const char* kChange = "171";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit SafePhoneOperations(std::string demoUserId, Clock clock = std::chrono::system_clock::now);

    // Registers the five operations for the demo lender of data/account.json.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json reading(const ServiceQuery& query, const DemoAccount& account) const;
    nlohmann::json currentCode(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json proof(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json newCode(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json change(const ServiceQuery& query, DemoAccount& account) const;

  private:
    bool isDemoUser(const std::string& userId) const;

    std::string demoUserId_;
    Clock clock_;
    // Shared by the copies the registry keeps.
    std::shared_ptr<SafePhoneState> state_;
};

}  // namespace standin

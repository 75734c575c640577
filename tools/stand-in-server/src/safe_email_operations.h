#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's safe e-mail: it starts as the registered address of
// data/3.json, activated.
// - 109, the address of user "id": "emailaddress" and "status" ("1"
//   activated, "0" waiting for its activation mail).
// - 110, user "id" saves "emailaddress" as the new address, not activated.
//   Its request carries no proof that the safety answers were checked
//   (operation 102), so it is accepted only within SecurityChecks::kLasts
//   of that check, once.
// Both answer for the demo lender only.
class SafeEmailOperations {
  public:
    static constexpr const char* kStatus = "109";
    static constexpr const char* kSave = "110";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    SafeEmailOperations(std::string demoUserId, std::string address,
                        Clock clock = std::chrono::system_clock::now);

    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json status(const ServiceQuery& query) const;
    nlohmann::json save(const ServiceQuery& query, DemoAccount& account) const;

  private:
    struct State {
        std::string address;
        bool activated = true;
    };

    std::string demoUserId_;
    Clock clock_;
    // Shared by the copies the registry keeps.
    std::shared_ptr<State> state_;
};

}  // namespace standin

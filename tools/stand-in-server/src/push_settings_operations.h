#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's push choices, all on at the start:
// - 156, for "userId": "investPush", "billPush", "activityPush" as numbers
//   (1 on, 0 off);
// - 155, for "userId": stores the three, each "1" or "0" (anything else is
//   refused and nothing changes), so the next 156 returns them.
// Both answer for the demo lender only.
class PushSettingsOperations {
  public:
    static constexpr const char* kRead = "156";
    static constexpr const char* kWrite = "155";
    static constexpr const char* kKeys[3] = {"investPush", "billPush", "activityPush"};

    explicit PushSettingsOperations(std::string demoUserId);

    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json read(const ServiceQuery& query) const;
    nlohmann::json write(const ServiceQuery& query) const;

  private:
    std::string demoUserId_;
    // Shared by the copies the registry keeps.
    std::shared_ptr<nlohmann::json> choices_;
};

}  // namespace standin

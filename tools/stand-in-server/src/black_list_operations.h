#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's black list, answered for the demo lender only:
// - 68, the entries of user "id": data/68.json's "list" less the entries
//   removed in this run, in the file's order.
// - 152, removes entry "blacklistId" of user "userId" for the rest of the
//   run; an entry not (or no longer) listed is refused.
class BlackListOperations {
  public:
    static constexpr const char* kList = "68";
    static constexpr const char* kRemove = "152";

    BlackListOperations(nlohmann::json entries, std::string demoUserId);

    // Registers 68 and 152 over data/68.json and the demo lender. Throws
    // std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json remove(const ServiceQuery& query) const;

  private:
    // Shared by the copies the registry keeps, so a removal shows in the list.
    std::shared_ptr<nlohmann::json> entries_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's basic information, for the demo lender only ("id" resp.
// "userId" its profile id; anybody else is asked to log in):
// - 3, the account information: data/3.json's reply (the e-mail, the
//   profile's form members and the six lists the form picks from), with
//   what the last 24 saved laid over it. For another user of data/3.json's
//   "borrowers" (the borrowers behind the transfers on sale) it answers that
//   user's facts, name and identity number already masked, with the six
//   lists; any other id is refused.
// - 24, the save: "age" (0, or 18 to 100), "sex" (0 unset, 1 男, 2 女),
//   "higtestEdu", "maritalStatus" and "registedPlaceCity" (0, or an id of
//   their list; the province follows the city) and "familyAddress" (not
//   blank), all checked before anything is kept. The save lasts for the run.
class ProfileOperations {
  public:
    static constexpr const char* kInfoCode = "3";
    static constexpr const char* kSaveCode = "24";

    ProfileOperations(nlohmann::json info, std::string demoUserId,
                      nlohmann::json borrowers = nlohmann::json::object());

    // Registers 3 and 24 over data/3.json and the demo lender. Throws
    // std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json info(const ServiceQuery& query) const;
    nlohmann::json save(const ServiceQuery& query) const;

  private:
    // The entry of list `key` in the reply whose "id" is `id`, or nullptr.
    const nlohmann::json* findEntry(const std::string& key, long long id) const;

    nlohmann::json info_;
    std::string demoUserId_;
    // Other users' facts by id.
    nlohmann::json borrowers_;
    // What the saves changed, laid over info_; shared by the two handlers.
    std::shared_ptr<nlohmann::json> saved_ = std::make_shared<nlohmann::json>(nlohmann::json::object());
};

}  // namespace standin

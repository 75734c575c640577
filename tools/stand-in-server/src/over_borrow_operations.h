#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "over_borrow_applications.h"
#include "service_query.h"
#include "uploaded_photos.h"

namespace standin {

// The demo borrower's over-limit credit applications (OverBorrowApplications),
// for the demo borrower's "id" only:
// - 121, the applications, newest first.
// - 143, one application by "overBorrowId": "overBorrows" {amount, time,
//   reason} and its "auditItems"; an id not among them is refused.
// - 120, a new application: "excessAmount" a positive number, a non-blank
//   "applyReason" and "jsonAuditItems" a JSON array of {"id", "filename"},
//   each id a subject of 123's library and each non-empty file name a photo
//   uploaded in this run. Accepted, it heads 121 in status 0 with the amount
//   as typed and one item per entry, named from the library: "审核中" with a
//   photo, "未提交" without.
class OverBorrowOperations {
  public:
    static constexpr const char* kApply = "120";
    static constexpr const char* kList = "121";
    static constexpr const char* kDetails = "143";

    // Registers 120, 121 and 143 over data/121.json, 123.json's subjects and
    // the photo upload's photos.
    static void install(OperationRegistry& operations, const DataFiles& data,
                        std::shared_ptr<const UploadedPhotos> photos);

    nlohmann::json apply(const ServiceQuery& query) const;
    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json details(const ServiceQuery& query) const;

  private:
    bool isTheBorrower(const ServiceQuery& query) const;

    // Shared by the copies the registry keeps, so a new application shows.
    std::shared_ptr<OverBorrowApplications> applications_;
    std::shared_ptr<const UploadedPhotos> photos_;
    // Subject id → name.
    std::map<std::string, std::string> subjects_;
    std::string demoUserId_;
};

}  // namespace standin

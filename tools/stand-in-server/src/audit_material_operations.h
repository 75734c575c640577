#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "audit_materials.h"
#include "borrower_bids.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "uploaded_photos.h"

namespace standin {

// The demo borrower's material audit, over AuditMaterials (data/94.json and
// the materials the run's published loans ask for), for the demo lender only:
// - 94, the materials of user "id", 8 a page from "currPage", as "page" (the
//   array itself); "status" and "productId" filter nothing.
// - 95, one material by "mark" for user "id": "auditCycle", "suggestion" and
//   "items", whose one element is the material with its detail.
// - 157, the material "sign" of user "userId" takes the photo "items" (an
//   address the loan photo upload handed out in this run).
// - 159, every material holding an upload goes under audit; "sign" must be
//   one of the user's materials.
// - 160, every upload not submitted is dropped.
// Each refusal has its "msg"; so has each success.
class AuditMaterialOperations {
  public:
    static constexpr const char* kList = "94";
    static constexpr const char* kDetail = "95";
    static constexpr const char* kUpload = "157";
    static constexpr const char* kSubmit = "159";
    static constexpr const char* kCancel = "160";
    static constexpr std::size_t kPageSize = 8;

    AuditMaterialOperations(std::shared_ptr<AuditMaterials> materials,
                            std::shared_ptr<const UploadedPhotos> photos, std::string demoUserId);

    // Registers the five over data/94.json, the run's published loans and
    // uploaded photos. Throws std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data,
                        std::shared_ptr<BorrowerBids> bids, std::shared_ptr<const UploadedPhotos> photos);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json detail(const ServiceQuery& query) const;
    nlohmann::json upload(const ServiceQuery& query, std::chrono::system_clock::time_point now) const;
    nlohmann::json submit(const ServiceQuery& query) const;
    nlohmann::json cancel(const ServiceQuery& query) const;

  private:
    bool isTheBorrower(const std::string& userId) const;

    // Shared by the copies the registry keeps, so a change shows in the next list.
    std::shared_ptr<AuditMaterials> materials_;
    std::shared_ptr<const UploadedPhotos> photos_;
    std::string demoUserId_;
};

}  // namespace standin

/*
 * Serves the demo borrower's audit materials: listing them, showing one, taking a photo for one,
 * and submitting or cancelling the uploads held. Each handler first checks the user, then leaves
 * the state change to a shared AuditMaterials and turns its outcome into a reply. The usual path
 * is upload, then submit or cancel; those last two act on all held uploads at once, not on a
 * single material.
 */
#include "audit_material_operations.h"

#include <stdexcept>
#include <utility>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

namespace {

nlohmann::json notTheBorrower() {
    return refused("请先登录");
}

}  // namespace

AuditMaterialOperations::AuditMaterialOperations(std::shared_ptr<AuditMaterials> materials,
                                                 std::shared_ptr<const UploadedPhotos> photos,
                                                 std::string demoUserId)
    : materials_(std::move(materials)), photos_(std::move(photos)), demoUserId_(std::move(demoUserId)) {}

void AuditMaterialOperations::install(OperationRegistry& operations, const DataFiles& data,
                                      std::shared_ptr<BorrowerBids> bids,
                                      std::shared_ptr<const UploadedPhotos> photos) {
    const auto file = data.operations().find(kList);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 94.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const std::string userId = profile.value("id", std::string());
    // The temporary can go after addTo, because the registered handlers hold copies that share the
    // same materials and photos. The user id is copied to both objects, as the materials need it
    // to find that user's published loans.
    AuditMaterialOperations(
        std::make_shared<AuditMaterials>(file->second.value("materials", nlohmann::json::array()),
                                         std::move(bids), userId),
        std::move(photos), userId)
        .addTo(operations);
}

void AuditMaterialOperations::addTo(OperationRegistry& operations) const {
    const AuditMaterialOperations self = *this;
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kDetail, [self](const ServiceQuery& query, DemoAccount&) { return self.detail(query); });
    operations.add(kUpload, [self](const ServiceQuery& query, DemoAccount&) {
        return self.upload(query, std::chrono::system_clock::now());
    });
    operations.add(kSubmit, [self](const ServiceQuery& query, DemoAccount&) { return self.submit(query); });
    operations.add(kCancel, [self](const ServiceQuery& query, DemoAccount&) { return self.cancel(query); });
}

bool AuditMaterialOperations::isTheBorrower(const std::string& userId) const {
    // An unset demo user must match nobody, or a query without a user would pass.
    return !demoUserId_.empty() && userId == demoUserId_;
}

nlohmann::json AuditMaterialOperations::list(const ServiceQuery& query) const {
    if (!isTheBorrower(query.value("id"))) return notTheBorrower();
    const std::vector<nlohmann::json> rows = materials_->rows();
    // Pages count from 1. With 20 rows, page 3 starts at index 16 and holds the four rows 16 to
    // 19; a page past the end skips the loop and comes back empty, still as a success.
    const std::size_t first = (pageOf(query.value("currPage")) - 1) * kPageSize;
    nlohmann::json page = nlohmann::json::array();
    for (std::size_t index = first; index < rows.size() && index < first + kPageSize; ++index)
        page.push_back(rows[index]);
    return ServiceReply::success({{"page", std::move(page)}});
}

nlohmann::json AuditMaterialOperations::detail(const ServiceQuery& query) const {
    if (!isTheBorrower(query.value("id"))) return notTheBorrower();
    const std::string mark = query.value("mark");
    const nlohmann::json* row = materials_->rowByMark(mark);
    // Both pointers lead into the vector of materials, which a lookup may extend with newly asked
    // ones. The first lookup has already added those, so this one adds none and the row pointer
    // stays valid; do not put anything that publishes a loan between them.
    const nlohmann::json* detail = materials_->detailByMark(mark);
    if (row == nullptr || detail == nullptr) return refused("该资料不存在");
    nlohmann::json item{{"name", row->value("name", nlohmann::json())},
                        {"status", row->value("status", nlohmann::json())},
                        {"period", detail->value("period", nlohmann::json())},
                        {"credit_score", row->value("credit_score", nlohmann::json())},
                        {"expire_time", row->value("expire_time", nlohmann::json())},
                        {"time", row->value("time", nlohmann::json())},
                        {"audit_time", row->value("audit_time", nlohmann::json())},
                        {"productNames", detail->value("productNames", nlohmann::json::array())}};
    // A row without a sign leaves the member out of the reply altogether, where the members above
    // fall back to null.
    if (row->contains("sign")) item["sign"] = (*row)["sign"];
    return ServiceReply::success({{"auditCycle", detail->value("auditCycle", nlohmann::json())},
                                  {"suggestion", detail->value("suggestion", nlohmann::json())},
                                  {"items", nlohmann::json::array({std::move(item)})}});
}

nlohmann::json AuditMaterialOperations::upload(const ServiceQuery& query,
                                               std::chrono::system_clock::time_point now) const {
    if (!isTheBorrower(query.value("userId"))) return notTheBorrower();
    const std::string photo = query.value("items");
    // The photo is checked before the material, so a bad photo with an unknown sign gets the
    // photo's message. Without a photo store, each upload is refused here.
    if (photo.empty() || !photos_ || !photos_->contains(photo)) return refused("请先上传资料照片");
    switch (materials_->upload(query.value("sign"), photo, now)) {
        case AuditMaterials::UploadOutcome::Taken:
            return ServiceReply::success({{"msg", "上传成功"}});
        case AuditMaterials::UploadOutcome::UnderAudit:
            return refused("该资料正在审核中");
        case AuditMaterials::UploadOutcome::AlreadyValid:
            return refused("该资料已通过审核");
        // Leaves the switch for the refusal after it, which also gives the function a return on
        // every path.
        case AuditMaterials::UploadOutcome::NoSuchMaterial:
            break;
    }
    return refused("该资料不存在");
}

nlohmann::json AuditMaterialOperations::submit(const ServiceQuery& query) const {
    if (!isTheBorrower(query.value("userId"))) return notTheBorrower();
    // The sign is just a check that the request names an existing material; it does not select
    // what is submitted. With uploads held on two materials, naming a third one still submits
    // both.
    if (!materials_->hasSign(query.value("sign"))) return refused("该资料不存在");
    // The submission happens inside this condition, and the count tells whether there was anything
    // to do. Submitting twice in a row is therefore refused the second time.
    if (materials_->submitUploads() == 0) return refused("没有待提交的资料，请先上传");
    return ServiceReply::success({{"msg", "提交成功，请等待审核"}});
}

nlohmann::json AuditMaterialOperations::cancel(const ServiceQuery& query) const {
    if (!isTheBorrower(query.value("userId"))) return notTheBorrower();
    // No sign is looked at here, so one cancel gives up the uploads of all materials. Those
    // already submitted hold no photo any more and stay under audit.
    if (materials_->dropUploads() == 0) return refused("没有可取消的上传");
    return ServiceReply::success({{"msg", "已取消上传"}});
}

}  // namespace standin

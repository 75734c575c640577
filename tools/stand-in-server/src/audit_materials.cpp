/*
 * Keeps the materials and moves them between not submitted, uploaded and under audit. Lookups and
 * listings first pull in what published loans ask for, matched by name, so new loans need no
 * notification. A held photo marks an upload in progress and comes with a saved copy of the
 * members it overwrote: submitting discards both and tells the loans, dropping writes the copy
 * back.
 */
#include "audit_materials.h"

#include <algorithm>
#include <utility>

namespace standin {

namespace {

// The numbers the shipped marks and signs count from ("m-1001", "ms-3001").
constexpr int kFirstMark = 1000;
constexpr int kFirstSign = 3000;

// A row's member as text; empty when it is missing or not text or a number.
std::string memberText(const nlohmann::json& row, const char* key) {
    const auto member = row.find(key);
    if (member == row.end()) return {};
    if (member->is_string()) return member->get<std::string>();
    if (member->is_number()) return member->dump();
    return {};
}

}  // namespace

AuditMaterials::AuditMaterials(const nlohmann::json& materials, std::shared_ptr<BorrowerBids> bids,
                               std::string userId)
    : bids_(std::move(bids)), userId_(std::move(userId)) {
    // Without an array the shipped set is empty, and materials asked for by loans can still be
    // added later.
    if (!materials.is_array()) return;
    // Each row is copied, since its detail is split off and erased; the list can then send rows as
    // they stand.
    for (nlohmann::json row : materials) {
        nlohmann::json detail = row.value("detail", nlohmann::json::object());
        row.erase("detail");
        materials_.push_back({std::move(row), std::move(detail), std::nullopt, nullptr});
    }
}

// Appending may move the vector's elements, so pointers from an earlier find must not be kept
// across a call that could add a material.
void AuditMaterials::takePublished() {
    if (!bids_) return;
    for (const BorrowerBids::Material& asked : bids_->materialsOf(userId_)) {
        // The name is the identity here. The scan runs again for each asked material, so two loans
        // asking for the same name add it once.
        const bool held = std::any_of(
            materials_.begin(), materials_.end(),
            [&asked](const Material& material) { return memberText(material.row, "name") == asked.name; });
        if (held) continue;
        // Materials are never removed, so the growing size gives each added one its own number:
        // after five held, the next is 6 and gets "m-1006", "ZL6" and "ms-3006".
        const int number = static_cast<int>(materials_.size()) + 1;
        nlohmann::json row{{"mark", "m-" + std::to_string(kFirstMark + number)},
                           {"no", "ZL" + std::to_string(number)},
                           {"name", asked.name},
                           {"status", kStatusNotSubmitted},
                           {"strStatus", kNotSubmitted},
                           {"credit_score", 0},
                           {"sign", "ms-" + std::to_string(kFirstSign + number)},
                           {"expire_time", nullptr},
                           {"audit_time", nullptr},
                           {"time", nullptr}};
        nlohmann::json detail{
            {"auditCycle", 3}, {"suggestion", ""}, {"period", 12}, {"productNames", nlohmann::json::array()}};
        materials_.push_back({std::move(row), std::move(detail), std::nullopt, nullptr});
    }
}

std::vector<nlohmann::json> AuditMaterials::rows() {
    takePublished();
    std::vector<nlohmann::json> result;
    for (const Material& material : materials_) result.push_back(material.row);
    return result;
}

AuditMaterials::Material* AuditMaterials::find(const char* key, const std::string& value) {
    takePublished();
    if (value.empty()) return nullptr;
    for (Material& material : materials_) {
        // Compared as text, so a numeric member 1001 matches "1001". The first match wins.
        if (memberText(material.row, key) == value) return &material;
    }
    return nullptr;
}

const nlohmann::json* AuditMaterials::rowByMark(const std::string& mark) {
    const Material* material = find("mark", mark);
    return material == nullptr ? nullptr : &material->row;
}

const nlohmann::json* AuditMaterials::detailByMark(const std::string& mark) {
    const Material* material = find("mark", mark);
    return material == nullptr ? nullptr : &material->detail;
}

bool AuditMaterials::hasSign(const std::string& sign) {
    return find("sign", sign) != nullptr;
}

AuditMaterials::UploadOutcome AuditMaterials::upload(const std::string& sign, const std::string& photo,
                                                     std::chrono::system_clock::time_point now) {
    Material* material = find("sign", sign);
    if (material == nullptr) return UploadOutcome::NoSuchMaterial;
    // A row without a status counts as not submitted. Statuses other than under audit and valid
    // also let an upload through, which resets them to 0.
    const std::int64_t status = material->row.value("status", kStatusNotSubmitted);
    if (status == kStatusUnderAudit) return UploadOutcome::UnderAudit;
    if (status == kStatusValid) return UploadOutcome::AlreadyValid;
    // A second upload replaces the first; what the material read before
    // either of them stays what dropping brings back.
    if (!material->photo) {
        material->before = {{"status", material->row["status"]},
                            {"strStatus", material->row["strStatus"]},
                            {"time", material->row["time"]}};
    }
    material->photo = photo;
    // An uploaded material has the same status number as an untouched one; the text and the held
    // photo tell them apart.
    material->row["status"] = kStatusNotSubmitted;
    material->row["strStatus"] = kUploaded;
    material->row["time"] = {
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()}};
    return UploadOutcome::Taken;
}

int AuditMaterials::submitUploads() {
    int submitted = 0;
    for (Material& material : materials_) {
        if (!material.photo) continue;
        material.photo.reset();
        // With the copy gone, a later drop cannot take the material back out of audit.
        material.before = nullptr;
        material.row["status"] = kStatusUnderAudit;
        material.row["strStatus"] = kUnderAudit;
        ++submitted;
        // The upload is already counted, so without loans just the marking below is skipped.
        if (!bids_) continue;
        for (BorrowerBids::Material& asked : bids_->materialsOf(userId_)) {
            // Several loans may ask for the same name, so the loop goes on after a match and marks
            // each of them.
            if (asked.name == memberText(material.row, "name")) asked.submitted = true;
        }
    }
    return submitted;
}

int AuditMaterials::dropUploads() {
    int dropped = 0;
    for (Material& material : materials_) {
        if (!material.photo) continue;
        material.photo.reset();
        // Restores status, text and time, the three members upload saved. The copy is an object
        // whenever a photo is held, as upload sets both together; even after two uploads it holds
        // the values from before the first.
        for (const auto& [key, value] : material.before.items()) material.row[key] = value;
        material.before = nullptr;
        ++dropped;
    }
    return dropped;
}

}  // namespace standin

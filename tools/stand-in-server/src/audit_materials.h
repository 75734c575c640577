#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "borrower_bids.h"

namespace standin {

// The demo borrower's audit materials for one run: the shipped set, then each
// material a loan published in the run asks for that the set lacks. A
// material takes one photo uploaded in the run (held until it is submitted or
// dropped), goes under audit with every other such upload, or gives its
// upload up again and reads as before it.
class AuditMaterials {
  public:
    // What the list shows of a material that has just been uploaded, and of
    // one under audit.
    static constexpr const char* kUploaded = "已上传";
    static constexpr const char* kUnderAudit = "审核中";
    static constexpr const char* kNotSubmitted = "未提交";
    static constexpr std::int64_t kStatusNotSubmitted = 0;
    static constexpr std::int64_t kStatusUnderAudit = 1;
    static constexpr std::int64_t kStatusValid = 2;

    // `materials`: the rows of data/94.json, each a list row with its detail
    // under "detail". `bids` keeps the materials published loans ask for.
    AuditMaterials(const nlohmann::json& materials, std::shared_ptr<BorrowerBids> bids, std::string userId);

    // The list rows as the list sends them (no "detail"), in order.
    std::vector<nlohmann::json> rows();
    // The list row and detail of the material with this mark or sign; nullptr
    // for none (an empty key names none).
    const nlohmann::json* rowByMark(const std::string& mark);
    const nlohmann::json* detailByMark(const std::string& mark);
    bool hasSign(const std::string& sign);

    enum class UploadOutcome { Taken, NoSuchMaterial, UnderAudit, AlreadyValid };
    // The material with `sign` takes `photo` (an upload of the run): status 0,
    // "已上传", its "time" `now`. A material under audit or valid takes none.
    UploadOutcome upload(const std::string& sign, const std::string& photo,
                         std::chrono::system_clock::time_point now);
    // Every material holding an upload goes under audit; answers how many.
    int submitUploads();
    // Every upload not submitted is dropped and its material reads as before
    // it; answers how many.
    int dropUploads();

  private:
    struct Material {
        nlohmann::json row;
        nlohmann::json detail;
        // The photo waiting to be submitted, and the row as it read before it.
        std::optional<std::string> photo;
        nlohmann::json before;
    };

    // Adds the materials the run's published loans ask for that are not held.
    void takePublished();
    // The material whose `key` member reads `value`; an empty value names none.
    Material* find(const char* key, const std::string& value);

    std::vector<Material> materials_;
    std::shared_ptr<BorrowerBids> bids_;
    std::string userId_;
};

}  // namespace standin

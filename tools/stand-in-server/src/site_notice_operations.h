#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 165, which the client sends in two shapes, and the notices' pages:
// - with "currPage": page "currPage" (from 1; anything else reads as 1) of
//   data/165.json's "notices", "pageSize" (1–50, default 20) a page, as
//   "newsList"; a page past the last is empty. Anyone may ask.
// - with "id": that user's total income as "sum_income" (text, two places)
//   from the file's "earnings"; a user it does not list is refused.
// - neither: refused.
// "GET /m/appSiteNotice?noticeId=" shows one notice as a small page (title
// and text, escaped); an unknown id answers 404 with a page saying so.
class SiteNoticeOperations {
  public:
    static constexpr const char* kCode = "165";
    static constexpr const char* kPagePath = "/m/appSiteNotice";
    static constexpr int kDefaultPageSize = 20;
    static constexpr int kMaxPageSize = 50;

    explicit SiteNoticeOperations(nlohmann::json data);

    // Registers 165 and the notice page over data/165.json. Throws
    // std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, httplib::Server& http, const DataFiles& data);

    nlohmann::json answer(const ServiceQuery& query) const;
    // The notice's page; nothing for an id no notice has.
    std::optional<std::string> page(const std::string& noticeId) const;

  private:
    nlohmann::json noticePage(const ServiceQuery& query) const;
    nlohmann::json earnings(const ServiceQuery& query) const;

    // Read only after loading; shared by the copies the registry keeps.
    std::shared_ptr<const nlohmann::json> data_;
};

}  // namespace standin

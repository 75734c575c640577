#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// 129, one news article by "id" (anyone may ask): data/129.json's
// "articles" as written, then the weekly reports its "weekly" entry makes for
// the ids from "first" to "last" (the issue number in the title, each a week
// before the one after it, the pictures turning through the banners). Every
// article has "title", "time" {"time": milliseconds}, "author" and "content"
// (HTML, possibly null). An unknown id is refused.
class NewsArticleOperation {
  public:
    static constexpr const char* kCode = "129";

    explicit NewsArticleOperation(nlohmann::json data) : data_(std::move(data)) {}

    // Throws std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount&) const;
    std::optional<nlohmann::json> article(const std::string& id) const;

  private:
    nlohmann::json data_;
};

}  // namespace standin

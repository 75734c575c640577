/*
 * Finds an article by id, first among the written ones and then by computing a weekly report. The
 * reports aren't stored: the id's place in the weekly range decides the title, time and picture,
 * so the same id gives the same report.
 */
#include "news_article_operation.h"

#include <cstdio>
#include <stdexcept>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

constexpr long long kWeek = 7LL * 24 * 60 * 60 * 1000;
constexpr int kBanners = 5;

// The whole text as a number, or nullopt.
std::optional<long long> articleNumber(const std::string& text) {
    // Nine digits at most keep std::stoll within range; the loop then refuses signs, spaces and
    // letters.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoll(text);
}

std::string filled(const std::string& pattern, long long value) {
    char text[512];
    std::snprintf(text, sizeof text, pattern.c_str(), static_cast<int>(value));
    return text;
}

}  // namespace

void NewsArticleOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 129.json");
    operations.add(kCode, NewsArticleOperation(file->second));
}

std::optional<nlohmann::json> NewsArticleOperation::article(const std::string& id) const {
    // Written articles are searched first, so one whose id lies inside the weekly range takes the
    // place of the report.
    for (const auto& written : data_.value("articles", nlohmann::json::array())) {
        if (idText(written) == id) return written;
    }
    const nlohmann::json weekly = data_.value("weekly", nlohmann::json::object());
    const auto wanted = articleNumber(id);
    // The defaults 0 and -1 form an empty range, so data without a "weekly" entry yields no
    // reports.
    const long long first = weekly.value("first", 0LL);
    const long long last = weekly.value("last", -1LL);
    if (!wanted || *wanted < first || *wanted > last) return std::nullopt;
    // Issues count from 1. With "first" 100, id 106 is issue 7: its time lies six weeks before
    // "firstTime", and its picture is 6 % 5 + 1 = 2.
    const long long issue = *wanted - first + 1;
    return nlohmann::json{
        {"id", id},
        {"title", filled(weekly.value("title", std::string("%d")), issue)},
        {"author", weekly.value("author", std::string())},
        {"time", {{"time", weekly.value("firstTime", 0LL) - (issue - 1) * kWeek}}},
        {"content", filled(weekly.value("content", std::string()), (issue - 1) % kBanners + 1)}};
}

nlohmann::json NewsArticleOperation::operator()(const ServiceQuery& query, DemoAccount&) const {
    const auto found = article(query.value("id"));
    if (!found) return ServiceReply::failure(ServiceReply::kRefused, "该资讯不存在");
    nlohmann::json members = *found;
    members.erase("id");
    return ServiceReply::success(members);
}

}  // namespace standin

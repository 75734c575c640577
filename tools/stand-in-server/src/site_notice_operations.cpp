/*
 * Serves one data file in three ways: a page of notices, a user's earnings, and a single notice as
 * HTML. The install step finds the file, wraps it in shared read-only JSON and gives copies of one
 * object to the operation handler and the page route, so both read the same data. The operation is
 * told apart by its keys, with "currPage" winning over "id".
 */
#include "site_notice_operations.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "authorization_page.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// A whole number of 1 or more, or nothing.
std::optional<long> positiveWhole(const std::string& text) {
    // At most nine digits keep the value below 1,000,000,000, so std::stol can't overflow even
    // where long has 32 bits.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long value = std::stol(text);
    return value >= 1 ? std::optional(value) : std::nullopt;
}

}  // namespace

SiteNoticeOperations::SiteNoticeOperations(nlohmann::json data)
    : data_(std::make_shared<const nlohmann::json>(std::move(data))) {}

void SiteNoticeOperations::install(OperationRegistry& operations, httplib::Server& http,
                                   const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 165.json");
    // The lambdas copy this object but not its JSON; the shared pointer keeps the data alive after
    // install returns.
    const SiteNoticeOperations self(file->second);
    operations.add(kCode, [self](const ServiceQuery& query, DemoAccount&) { return self.answer(query); });
    http.Get(kPagePath, [self](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> page = self.page(request.get_param_value("noticeId"));
        if (!page) response.status = 404;
        // The 404 gets a body too, and the server's error handler leaves a reply alone that
        // already has one.
        response.set_content(
            page ? *page
                 : "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>公告</title></head>"
                   "<body><p>该公告不存在</p></body></html>",
            "text/html; charset=utf-8");
    });
}

nlohmann::json SiteNoticeOperations::answer(const ServiceQuery& query) const {
    if (query.has("currPage")) return noticePage(query);
    if (query.has("id")) return earnings(query);
    return ServiceReply::failure(ServiceReply::kRefused, "参数错误");
}

nlohmann::json SiteNoticeOperations::noticePage(const ServiceQuery& query) const {
    const nlohmann::json notices = data_->value("notices", nlohmann::json::array());
    const long page = positiveWhole(query.value("currPage")).value_or(1);
    const long size =
        std::min<long>(positiveWhole(query.value("pageSize")).value_or(kDefaultPageSize), kMaxPageSize);
    nlohmann::json rows = nlohmann::json::array();
    const auto count = static_cast<long>(notices.size());
    // Page 2 of size 20 over 25 notices runs from index 20 to min(25, 40) and gives five rows;
    // page 3 starts at 40 and gives none.
    for (long index = (page - 1) * size; index < std::min(count, page * size); ++index)
        rows.push_back(notices[static_cast<std::size_t>(index)]);
    return ServiceReply::success({{"newsList", rows}});
}

nlohmann::json SiteNoticeOperations::earnings(const ServiceQuery& query) const {
    const nlohmann::json all = data_->value("earnings", nlohmann::json::object());
    const std::string userId = query.value("id");
    const auto income = all.find(userId);
    // An empty id, sent as "id=", is refused even if the data held an entry under the empty text.
    if (userId.empty() || income == all.end())
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    return ServiceReply::success({{"sum_income", *income}});
}

std::optional<std::string> SiteNoticeOperations::page(const std::string& noticeId) const {
    const nlohmann::json notices = data_->value("notices", nlohmann::json::array());
    for (const auto& notice : notices) {
        // An empty id matches nothing, so a request without "noticeId" can't pick up a notice
        // whose own id reads as empty.
        if (noticeId.empty() || idText(notice) != noticeId) continue;
        const std::string title = AuthorizationPage::escaped(notice.value("title", std::string()));
        const std::string text = AuthorizationPage::escaped(notice.value("content", std::string()));
        return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
               title + "</title></head><body><h1>" + title + "</h1><p>" + text +
               "</p><p>Marrowell运营团队</p></body></html>";
    }
    return std::nullopt;
}

}  // namespace standin

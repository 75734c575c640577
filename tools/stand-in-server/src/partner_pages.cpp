/*
 * Renders a page for each suitable partner in the data at setup, serves those pages over HTTP, and
 * completes the partners' addresses in the operation that lists them. install hands the finished
 * pages to its route, so a request is only a map lookup. The operation edits a fresh reply each
 * time it is asked. kPathPrefix ties the two together: it selects the partners that get a page,
 * forms the route and marks the addresses to complete.
 */
#include "partner_pages.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "authorization_page.h"
#include "data_file_operation.h"

namespace standin {

namespace {

constexpr const char* kPartnerPageType = "text/html; charset=utf-8";
constexpr const char* kPartnersCode = "126";

// Takes plain text and does the escaping itself, so callers must not escape beforehand.
std::string partnerPage(const std::string& name, const std::string& description) {
    const std::string title = AuthorizationPage::escaped(name);
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title + "</title></head><body><h1>" + title + "</h1><p>" +
           AuthorizationPage::escaped(description) + "</p><p>马罗威尔合作伙伴</p></body></html>";
}

// A missing key and a value that is not a string both give "", so a partner without a usable "url"
// is passed over by partnerPages.
std::string partnerText(const nlohmann::json& record, const char* key) {
    const auto value = record.find(key);
    return value != record.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// The path of `url` ("scheme://host:port/path" or "/path"): from its first
// "/" after the host on, without a query or fragment.
std::string partnerPath(const std::string& url) {
    std::size_t start = 0;
    if (const auto scheme = url.find("://"); scheme != std::string::npos) {
        start = url.find('/', scheme + 3);
        if (start == std::string::npos) return "/";
    }
    const std::size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Path → page, for each partner whose `url` lies under the pages' path.
std::map<std::string, std::string> partnerPages(const nlohmann::json& partners) {
    std::map<std::string, std::string> pages;
    if (!partners.is_array()) return pages;
    for (const auto& partner : partners) {
        if (!partner.is_object()) continue;
        const std::string path = partnerPath(partnerText(partner, "url"));
        const std::string prefix = PartnerPages::kPathPrefix;
        // The bare prefix names no partner, and the route's "(.+)" would not match it either.
        if (!path.starts_with(prefix) || path.size() == prefix.size()) continue;
        // emplace keeps the first page when two partners share a path.
        pages.emplace(path, partnerPage(partnerText(partner, "name"), partnerText(partner, "description")));
    }
    return pages;
}

}  // namespace

void PartnerPages::install(httplib::Server& http, const DataFiles& data) {
    const nlohmann::json& file = dataFile(data, kPartnersCode);
    const auto served =
        partnerPages(file.value("reply", nlohmann::json::object()).value("list", nlohmann::json()));
    // The pattern lets through any path below the prefix, and the map decides between page and
    // 404. The handler owns its copy of the map, so `data` is not needed after install.
    http.Get(std::string(kPathPrefix) + "(.+)",
             [served](const httplib::Request& request, httplib::Response& response) {
                 const auto page = served.find(request.path);
                 if (page == served.end()) {
                     response.status = 404;
                     return;
                 }
                 response.set_content(page->second, kPartnerPageType);
             });
}

OperationRegistry::Handler PartnerPages::operation(const DataFiles& data, const std::string& ownAddress) {
    const DataFileOperation answer(dataFile(data, kPartnersCode));
    // `ownAddress` is held by reference, so the caller's string must outlive the handler; a copy
    // would keep the value from before the server was bound.
    return [answer, &ownAddress](const ServiceQuery& query, DemoAccount& account) {
        nlohmann::json reply = answer(query, account);
        const auto list = reply.find("list");
        // A reply without a list goes out unchanged.
        if (list == reply.end() || !list->is_array()) return reply;
        for (auto& partner : *list) {
            if (!partner.is_object()) continue;
            const std::string url = partnerText(partner, "url");
            // Only a `url` that is a bare path is completed; one with a scheme stays as it is. The
            // path brings its own leading slash, so `ownAddress` must end without one.
            if (url.starts_with(kPathPrefix)) partner["url"] = ownAddress + url;
        }
        return reply;
    };
}

}  // namespace standin

/*
 * Works out from a request's address and redirect policy which schemes a redirect may lead to.
 */
#include "kit/net/http_request.h"

#include <cctype>

namespace kit {

std::vector<std::string_view> HttpRequest::redirectSchemes() const {
    if (redirects == Redirects::FollowNone) return {};
    if (isHttps()) return {"https"};
    return {"http", "https"};
}

bool HttpRequest::isHttps() const {
    constexpr std::string_view kScheme = "https:";
    // The loop below reads six characters, so a shorter address must be turned away first.
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return true;
}

}  // namespace kit

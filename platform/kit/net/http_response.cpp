/*
 * Builds responses from their parts and reduces a Content-Type value to a bare type that can be
 * compared as plain text.
 */
#include "kit/net/http_response.h"

#include <cctype>

namespace kit {

std::string mimeTypeOf(std::string_view contentType) {
    const auto semicolon = contentType.find(';');
    // Without a semicolon the position is npos and the whole value is taken. "Text/HTML ;
    // charset=utf-8" ends as "text/html".
    std::string_view type = contentType.substr(0, semicolon);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.front()))) type.remove_prefix(1);
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.remove_suffix(1);
    std::string lower(type);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string HttpResponse::mimeType() const {
    return mimeTypeOf(contentType);
}

HttpResponse HttpResponse::make(int status, std::string contentType, std::string body) {
    HttpResponse response;
    response.status = status;
    // Copies the type, because the field below moves it away. An empty type leaves no header at
    // all.
    if (!contentType.empty()) response.headers.set("Content-Type", contentType);
    response.contentType = std::move(contentType);
    response.body = std::move(body);
    return response;
}

}  // namespace kit

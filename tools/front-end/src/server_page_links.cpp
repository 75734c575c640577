#include "server_page_links.h"

#include <array>
#include <random>
#include <vector>

#include "kit/foundation/encoding.h"

namespace frontend {

namespace {

constexpr const char* kGoPath = "/server-page/go/";

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// `address` with its query (and fragment) replaced by `query`, as a browser
// sends a form with GET.
std::string withQuery(const std::string& address, const std::string& query) {
    const std::string base = address.substr(0, address.find_first_of("?#"));
    return base + "?" + query;
}

}  // namespace

ServerPageLinks::ServerPageLinks() {
    std::random_device random;
    std::array<char, 16> bytes{};
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    secret_ = kit::hexLower(std::string(bytes.data(), bytes.size()));
}

std::string ServerPageLinks::prefix() const {
    return kGoPath + secret_ + "/";
}

std::optional<ServerPageLinks::Navigation> ServerPageLinks::parse(const std::string& path,
                                                                  const std::string& method,
                                                                  const std::string& query,
                                                                  const std::string& body,
                                                                  const std::string& contentType) const {
    if (secret_.empty() || !path.starts_with(prefix())) return std::nullopt;
    const auto parts = split(path.substr(prefix().size()), '/');
    if (parts.size() != 3) return std::nullopt;
    const auto from = kit::fromHex(parts[1]);
    const auto to = kit::fromHex(parts[2]);
    if (!from || !to || from->empty() || to->empty()) return std::nullopt;
    Navigation navigation{*from, kit::WebRequest(*to), kit::WebViewNavigationType::LinkClicked};
    if (parts[0] == "link") {
        if (method != "GET") return std::nullopt;
        return navigation;
    }
    if (parts[0] != "form") return std::nullopt;
    navigation.type = kit::WebViewNavigationType::FormSubmitted;
    if (method == "GET") {
        navigation.request.url = withQuery(*to, query);
    } else if (method == "POST") {
        navigation.request.method = "POST";
        navigation.request.body = body;
        if (!contentType.empty()) navigation.request.headers["Content-Type"] = contentType;
    } else {
        return std::nullopt;
    }
    return navigation;
}

}  // namespace frontend

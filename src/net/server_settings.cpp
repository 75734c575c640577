#include "net/server_settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "common/encrypt_des.h"
#include "kit/foundation/bundle.h"

namespace mw {

std::string serverBaseAddress() {
    return kit::Bundle::main().setting("serverBaseAddress");
}

std::string signingKey() {
    return kit::Bundle::main().setting("signingKey");
}

}  // namespace mw

namespace mw {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an "http://" address: what lies between the scheme and the
// path, query or fragment, before the port; an IPv6 literal keeps its
// brackets. Empty when the part is not a plain host and port: a user part or
// a backslash is read differently by different parsers.
std::string_view hostOfHttp(std::string_view address) {
    std::string_view authority = address.substr(std::strlen("http://"));
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find_first_of("@\\") != std::string_view::npos) return {};
    const std::size_t hostEnd = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
    if (hostEnd == 0) return {};
    const std::string_view host = authority.substr(0, hostEnd);
    const std::string_view port = authority.substr(host.size());
    if (!port.empty() &&
        (port.size() < 2 || port.front() != ':' ||
         !std::ranges::all_of(port.substr(1), [](unsigned char c) { return std::isdigit(c); }))) {
        return {};
    }
    return host;
}

bool isLoopbackHost(std::string_view host) {
    if (lowered(host) == "localhost") return true;
    const std::string text(host);
    in_addr v4{};
    // Four decimal parts only: "127.1" or "0x7f.0.0.1" are not taken.
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (host.size() > 2 && host.front() == '[' && host.back() == ']' &&
        inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), &v6) == 1) {
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

}  // namespace

bool isSafeAddress(const std::string& address) {
    const std::string text = lowered(address);
    if (text.starts_with("https://")) return text.size() > std::strlen("https://");
    return text.starts_with("http://") && isLoopbackHost(hostOfHttp(address));
}

void requireKeySettings() {
    if (signingKey().empty()) {
        throw std::runtime_error("the \"signingKey\" setting is missing (resources/settings.json or " +
                                 kit::Bundle::environmentName("signingKey") + ")");
    }
    if (cipherKey().size() < kCipherKeyLength) {
        throw std::runtime_error("the \"cipherKey\" setting is missing or shorter than " +
                                 std::to_string(kCipherKeyLength) + " bytes (resources/settings.json or " +
                                 kit::Bundle::environmentName("cipherKey") + ")");
    }
    for (const char* setting : kAddressSettings) {
        const std::string address = kit::Bundle::main().setting(setting);
        if (isSafeAddress(address)) continue;
        throw std::runtime_error(std::string("the \"") + setting + "\" setting (\"" + address +
                                 "\") is not an https address: only this machine may be reached over plain "
                                 "http (resources/settings.json or " +
                                 kit::Bundle::environmentName(setting) + ")");
    }
}

}  // namespace mw

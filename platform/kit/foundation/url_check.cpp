#include "kit/foundation/url_check.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "kit/foundation/bundle.h"

namespace kit {
namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAddressCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return false;
    if (std::isalnum(byte)) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The scheme an address names (lowered): a letter, then letters, digits,
// "+", "-" or "." up to the first ":". Empty when it names none, as a bare
// "host/path" does: a fetcher guesses one for it.
std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    const std::string_view scheme = address.substr(0, colon);
    const bool named = std::ranges::all_of(
        scheme, [](unsigned char c) { return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.'; });
    return named ? lowered(scheme) : std::string();
}

// The host of a "scheme://" address whose scheme takes `schemeLength`
// characters: what lies between the "//" and the path, query or fragment,
// before the port; an IPv6 literal keeps its brackets. Empty when the part is
// not a plain host and port: a user part or a backslash is read differently
// by different parsers.
std::string_view hostOf(std::string_view address, std::size_t schemeLength) {
    std::string_view authority = address.substr(schemeLength + std::strlen("://"));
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

// Whether `address`, whose first part before a ":" was read as `scheme`,
// is rather a host (a name with a dot, or this machine's) and a port.
bool isHostAndPort(std::string_view address, const std::string& scheme) {
    if (scheme.empty() || (scheme.find('.') == std::string::npos && scheme != "localhost")) return false;
    const std::string_view rest = address.substr(scheme.size() + 1);
    const std::string_view port = rest.substr(0, rest.find_first_of("/?#"));
    return !port.empty() && std::ranges::all_of(port, [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

bool isSafeAddress(std::string_view address) {
    const std::string text = lowered(address);
    if (text.starts_with("https://")) return !hostOf(address, std::strlen("https")).empty();
    return text.starts_with("http://") && isLoopbackHost(hostOf(address, std::strlen("http")));
}

bool safeAddressesRequired() {
    return lowered(Bundle::main().setting("serverBaseAddress")).starts_with("https:");
}

bool mayLoadAddress(std::string_view address) {
    if (!safeAddressesRequired()) return true;
    const std::string scheme = schemeOf(address);
    // "host.example:8080/path" reads as a scheme named "host.example", but a
    // fetcher takes it for a host and port with no scheme, and guesses one.
    if (isHostAndPort(address, scheme)) return false;
    // Without a scheme, or with the web's in another form ("http:/host",
    // "https:host"), a fetcher reads the address as it guesses, in the clear
    // as like as not.
    if (scheme.empty() || scheme == "http" || scheme == "https") return isSafeAddress(address);
    return true;
}

bool isAddressText(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size()) return false;
            if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!isAddressCharacter(text[i])) return false;
    }
    return true;
}

}  // namespace kit

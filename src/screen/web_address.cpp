/*
 * Checks an address by its scheme and hands it to a web view only when that check passes.
 */
#include "screen/web_address.h"

#include <cctype>

#include "kit/ui/web_view.h"

namespace mw {

bool isWebAddress(std::string_view address) {
    const auto colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (const char c : address.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && address.size() > colon + 3;
}

bool loadWebAddress(kit::WebView& webView, const std::string& address) {
    if (!isWebAddress(address)) return false;
    webView.loadRequest(kit::WebRequest(address));
    return true;
}

}  // namespace mw

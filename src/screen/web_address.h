#pragma once

#include <string>
#include <string_view>

namespace kit {
class WebView;
}

namespace mw {

// Whether an address may be loaded into one of the client's web views: only
// "http" and "https" (in any letter case) are; other schemes — files, script
// and custom ones — could reach what a page from the network must not.
bool isWebAddress(std::string_view address);

// Loads `address` into `webView` when it is a web address; otherwise the view
// is left as it was. Answers whether the load was asked for.
bool loadWebAddress(kit::WebView& webView, const std::string& address);

}  // namespace mw

#include "server_pages.h"

#include <vector>

#include "kit/ui/view.h"
#include "kit/ui/web_view.h"

namespace frontend {

bool ServerPages::isOnServer(const std::string& url, const std::string& serverAddress) {
    std::string base = serverAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty() || !url.starts_with(base)) return false;
    // "http://127.0.0.1:8780" must not take in "http://127.0.0.1:87801" or
    // "http://127.0.0.1:8780.example.com".
    if (url.size() == base.size()) return true;
    const char next = url[base.size()];
    return next == '/' || next == '?' || next == '#';
}

void ServerPages::finishLoads(kit::View& view, const std::string& serverAddress) {
    if (auto* page = dynamic_cast<kit::WebView*>(&view);
        page && page->isLoading() && (page->htmlString() || isOnServer(page->request().url, serverAddress))) {
        page->finishLoad();
    }
    for (const auto& child : std::vector(view.subviews())) finishLoads(*child, serverAddress);
}

void ServerPages::mark(kit::Json& dump, const std::string& serverAddress) {
    if (!dump.is_object()) return;
    if (dump.value("class", "") == "UIWebView" && !dump.contains("html")) {
        const auto url = dump.find("url");
        if (url != dump.end() && url->is_string() && isOnServer(url->get<std::string>(), serverAddress))
            dump["serverPage"] = true;
    }
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (auto& child : *subviews) mark(child, serverAddress);
    }
}

}  // namespace frontend

#include "server_pages.h"

#include <vector>

#include "kit/ui/application.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/view.h"
#include "kit/ui/window.h"

namespace frontend {

namespace {

// A page given as text is named by its load alone (its address is only the
// base its links resolve against); a page of the server by its address too.
bool shows(const kit::WebView& page, const std::string& url, const std::string& serverAddress,
           std::optional<std::uint64_t> load) {
    if (page.isLoading() || (load && page.loadNumber() != *load)) return false;
    if (url.empty()) return load && page.htmlString();
    return !page.htmlString() && page.request().url == url && ServerPages::isOnServer(url, serverAddress);
}

std::shared_ptr<kit::WebView> findShown(const std::shared_ptr<kit::View>& view, const std::string& url,
                                        const std::string& serverAddress, std::optional<std::uint64_t> load) {
    if (!view || view->hidden) return nullptr;
    if (auto page = std::dynamic_pointer_cast<kit::WebView>(view);
        page && shows(*page, url, serverAddress, load))
        return page;
    for (const auto& child : std::vector(view->subviews())) {
        if (auto found = findShown(child, url, serverAddress, load)) return found;
    }
    return nullptr;
}

}  // namespace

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

kit::Error ServerPages::unreachableError() {
    return kit::Error::net(kit::Error::CannotConnectToHost, "Could not connect to the server.");
}

void ServerPages::finishLoads(kit::View& view, const std::string& serverAddress) {
    if (auto* page = dynamic_cast<kit::WebView*>(&view); page && page->isLoading()) {
        if (page->htmlString() || isOnServer(page->request().url, serverAddress)) {
            page->finishLoad();
        } else {
            // The front end reaches no site but the client's server: the
            // page fails as an unreachable one does on the phone, and its
            // screen answers that as its own.
            page->failLoad(unreachableError());
        }
    }
    for (const auto& child : std::vector(view.subviews())) finishLoads(*child, serverAddress);
}

void ServerPages::mark(kit::Json& dump, const std::string& serverAddress) {
    if (!dump.is_object()) return;
    if (dump.value("class", "") == "UIWebView" && dump.contains("html")) {
        // The page goes to the browser as a server page's does, written safe
        // in a frame of its own; its text stays out of the state.
        dump.erase("html");
        if (!dump.contains("loading")) dump["textPage"] = true;
    } else if (dump.value("class", "") == "UIWebView") {
        const auto url = dump.find("url");
        if (url != dump.end() && url->is_string() && isOnServer(url->get<std::string>(), serverAddress))
            dump["serverPage"] = true;
    }
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (auto& child : *subviews) mark(child, serverAddress);
    }
}

std::shared_ptr<kit::WebView> ServerPages::shownPage(const std::string& url, const std::string& serverAddress,
                                                     std::optional<std::uint64_t> load) {
    for (const auto& window : kit::Application::shared().windows()) {
        // Under a lock a page of the session's screens is neither shown nor followed.
        if (auto found = findShown(window, url, serverAddress, load)) {
            return kit::ScreenLock::shared().admits(*found) ? found : nullptr;
        }
    }
    return nullptr;
}

bool ServerPages::follow(const std::string& from, const kit::WebRequest& to, kit::WebViewNavigationType type,
                         const std::string& serverAddress, std::optional<std::uint64_t> load) {
    const auto page = shownPage(from, serverAddress, load);
    if (!page) return false;
    page->navigate(to, type);
    return true;
}

}  // namespace frontend

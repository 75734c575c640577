#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/web_view.h"

namespace kit {
class View;
}

namespace frontend {

// Pages the phone shows without the front end fetching anything itself:
// pages given as text, and pages from the client's own server (the stand-in
// server, whose pages the front end passes on to the browser, which shows
// them in a frame of their own with their links and forms leading back to
// the phone). Nothing here fetches any other address: such a load fails, as
// one the phone cannot reach does.
class ServerPages {
  public:
    // Whether `url` lies on the server at `serverAddress` (the client's
    // "serverBaseAddress"): that address itself, or it followed by "/", "?"
    // or "#". Nothing lies on an empty address.
    static bool isOnServer(const std::string& url, const std::string& serverAddress);

    // Ends the loads in `view`'s tree of pages given as text and of pages on
    // the server; every other load fails (unreachableError()).
    static void finishLoads(kit::View& view, const std::string& serverAddress);

    // How a load of an address the front end does not fetch fails.
    static kit::Error unreachableError();

    // Marks every web view in a view-tree dump that shows a page on the
    // server with "serverPage": true, and one that shows a page given as
    // text with "textPage": true in place of its text; the page draws each
    // as a frame of that load.
    static void mark(kit::Json& dump, const std::string& serverAddress);

    // The web view of the application's shown windows that shows the page of
    // the server at `url`, its load ended, and with `load` only one whose
    // page is that load (kit::WebView::loadNumber); with an empty `url`, the
    // one that shows the page given as text of the load `load`; none when no
    // such page is up.
    static std::shared_ptr<kit::WebView> shownPage(const std::string& url, const std::string& serverAddress,
                                                   std::optional<std::uint64_t> load = std::nullopt);

    // A link or a form of the shown page at `from` (of its load `load`,
    // when given), followed as the phone follows one: the page's web view
    // asks its delegate and loads `to` only when it is let through. False
    // when no web view shows `from`.
    static bool follow(const std::string& from, const kit::WebRequest& to, kit::WebViewNavigationType type,
                       const std::string& serverAddress, std::optional<std::uint64_t> load = std::nullopt);
};

}  // namespace frontend

#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace kit {
class View;
}

namespace frontend {

// Pages the phone shows without the front end fetching anything: pages given
// as text, and pages from the client's own server (the stand-in server, which
// the browser reaches as well, so it shows them in a frame of their own).
// Every other address stays loading, as nothing here fetches it.
class ServerPages {
  public:
    // Whether `url` lies on the server at `serverAddress` (the client's
    // "serverBaseAddress"): that address itself, or it followed by "/", "?"
    // or "#". Nothing lies on an empty address.
    static bool isOnServer(const std::string& url, const std::string& serverAddress);

    // Ends the loads in `view`'s tree of pages given as text and of pages on
    // the server.
    static void finishLoads(kit::View& view, const std::string& serverAddress);

    // Marks every web view in a view-tree dump that shows a page on the
    // server with "serverPage": true, which the page draws as a frame of
    // that address.
    static void mark(kit::Json& dump, const std::string& serverAddress);
};

}  // namespace frontend

#pragma once

#include <string>
#include <vector>

namespace mw::testing {

// Addresses a server reply (or a link in a page it sent) could carry that no
// web view of the client may load and no link may hand to the system: a
// local file, script, an inline document, a browser-internal page, a path
// without a server, and blanks.
inline const std::vector<std::string>& hostileAddresses() {
    static const std::vector<std::string> addresses{
        "file:///etc/passwd",
        "FILE:///private/var/mobile/Library/Preferences",
        "javascript:alert(document.cookie)",
        "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==",
        "about:blank",
        "about:config",
        "/front/events/new",
        "events/new?id=1",
        " ",
        "",
    };
    return addresses;
}

}  // namespace mw::testing

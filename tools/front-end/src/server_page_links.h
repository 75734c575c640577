#pragma once

#include <optional>
#include <string>

#include "kit/ui/web_view.h"

namespace frontend {

// The way back from a server page's links and forms to the phone. The
// browser shows a server page rewritten so that each of its links and forms
// leads to
//   /server-page/go/<secret>/link/<page>/<address>   (a link)
//   /server-page/go/<secret>/form/<page>/<address>   (a form, GET or POST)
// where <page> is the address of the page it is in and <address> where it
// leads, each as the hexadecimal of its bytes. A request there is
// the navigation the page's web view decides (ServerPages::follow); the
// browser's frame stays as it is (the answer has no content), and shows the
// next page only once the phone has let it through and shows it too.
//
// The secret is this run's own and reaches only the front end's page (through
// /api, which answers nothing to another site), so another site in the
// same browser cannot lead the phone anywhere.
class ServerPageLinks {
  public:
    // A new random secret.
    ServerPageLinks();
    explicit ServerPageLinks(std::string secret) : secret_(std::move(secret)) {}

    // The start of every way back of this run: "/server-page/go/<secret>/".
    std::string prefix() const;

    struct Navigation {
        std::string from;
        kit::WebRequest request;
        kit::WebViewNavigationType type = kit::WebViewNavigationType::LinkClicked;
    };

    // What a request to `path` (its query `query`, its body `body` of the
    // type `contentType`, sent with `method`) asks the page at `from` to
    // load, as the browser would have sent it to the server: a link leads to
    // its address; a form sent with GET to its address with the form's
    // fields as the query; a form sent with POST to its address with the
    // form's body. Nothing for a path of another secret or one that is not
    // a way back.
    std::optional<Navigation> parse(const std::string& path, const std::string& method,
                                    const std::string& query, const std::string& body,
                                    const std::string& contentType) const;

  private:
    std::string secret_;
};

}  // namespace frontend

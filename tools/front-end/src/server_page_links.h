#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/web_view.h"

namespace frontend {

// The addresses of a server page's frame and of the way back from its links
// and forms to the phone. Each load of a server page the browser shows has a
// secret of its own; its frame is
//   /server-page/<secret>/page
// and the page is written (ServerPageDocument) with each link leading to
// "go/link/<i>" and each form to "go/form/<i>", relative, so that the frame's
// own address completes them:
//   /server-page/<secret>/go/link/<i>   the i-th link of the page
//   /server-page/<secret>/go/form/<i>   the i-th form, sent with GET or POST
// No attribute of the page holds the secret, so nothing the page's style
// sheets can match on reveals it, and the addresses a link leads to are the
// front end's to know (the load's tables), not the browser's to say.
class ServerPageLinks {
  public:
    // A new random secret, as hexadecimal.
    static std::string newSecret();
    // "/server-page/<secret>/page".
    static std::string pagePath(const std::string& secret);
    // "/server-page/<secret>/go/": what the frame's forms may be sent to.
    static std::string wayBackPath(const std::string& secret);

    struct Way {
        enum class Kind { Page, Link, Form };
        std::string secret;
        Kind kind = Kind::Page;
        std::size_t index = 0;
    };
    // The frame or the way back a path names; nothing for any other path.
    static std::optional<Way> parse(const std::string& path);

    // What the way back `way` asks the page's web view to load, as the
    // browser would have sent it to the server: a link (GET only) leads to
    // its address in `links`; a form sent with GET to its address in `forms`
    // with the form's fields (`query`) as the query; a form sent with POST to
    // its address with the form's body of the type `contentType`. Nothing
    // for an index past the tables or another method.
    static std::optional<kit::WebRequest> request(const Way& way, const std::vector<std::string>& links,
                                                  const std::vector<std::string>& forms,
                                                  const std::string& method, const std::string& query,
                                                  const std::string& body, const std::string& contentType);
};

}  // namespace frontend

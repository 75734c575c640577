#pragma once

#include <httplib.h>

#include "data_files.h"

namespace standin {

// "GET /m/partners/NAME": a page of the stand-in's own for each partner that
// 126 lists, at the path of its `url`: the partners' own sites are not
// reachable from here, and the browser front end shows pages of the client's
// server only. A `url` with characters beyond ASCII is served at the path
// those characters make, as a request gives it percent-escaped.
class PartnerPages {
  public:
    static constexpr const char* kPathPrefix = "/m/partners/";

    // Each page shows the partner's name and description, escaped.
    static void install(httplib::Server& http, const DataFiles& data);
};

}  // namespace standin

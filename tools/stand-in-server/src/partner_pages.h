#pragma once

#include <httplib.h>

#include <string>

#include "data_files.h"
#include "operation_registry.h"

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

    // 126 as its data file answers it, each partner's page address made a
    // full address of the server at `ownAddress` ("http://HOST:PORT", read
    // when asked: the server learns it once bound), since the client loads a
    // partner's `url` as it is given.
    static OperationRegistry::Handler operation(const DataFiles& data, const std::string& ownAddress);
};

}  // namespace standin

#pragma once

#include <set>
#include <string>
#include <variant>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/net/http_response.h"

namespace kit {

// Checks a response and reads its body as JSON: the status must lie in the
// accepted range, the content type must be one of the accepted ones (any,
// when none are given) and the body must parse. JSON null members stay null.
class JsonResponseParser {
  public:
    std::set<std::string> acceptableContentTypes;
    int minimumStatus = 200;
    int maximumStatus = 299;

    std::variant<Json, Error> parse(const HttpResponse& response) const;
};

}  // namespace kit

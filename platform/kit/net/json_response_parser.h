#pragma once

#include <set>
#include <string>
#include <variant>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/net/http_response.h"
#include "kit/net/http_transport.h"

namespace kit {

// Checks a response and reads its body as JSON: the status must lie in the
// accepted range, the content type must be one of the accepted ones (any,
// when none are given) and the body must parse. JSON null members stay null.
class JsonResponseParser {
  public:
    using Reply = std::variant<Json, Error>;

    std::set<std::string> acceptableContentTypes;
    int minimumStatus = 200;
    int maximumStatus = 299;

    Reply parse(const HttpResponse& response) const;
    // parse() as a request's reading step, with this parser as it is now: the
    // body is parsed on the transport's side, and the completion finds the
    // Reply with HttpResult::readAs<Reply>().
    HttpTransport::Reading reading() const;
};

}  // namespace kit

/*
 * Turns a response into JSON or an error by checking status, content type and body in that order
 * and stopping at the first failure.
 */
#include "kit/net/json_response_parser.h"

namespace kit {

JsonResponseParser::Reply JsonResponseParser::parse(const HttpResponse& response) const {
    if (response.status < minimumStatus || response.status > maximumStatus) {
        return Error::response(Error::BadServerResponse,
                               "Request failed: unacceptable status " + std::to_string(response.status));
    }
    // The response's type arrives lower-cased and without parameters, so accepted types must be
    // written that way, as "application/json".
    if (!acceptableContentTypes.empty() && !acceptableContentTypes.contains(response.mimeType())) {
        return Error::response(Error::CannotDecodeContentData,
                               "Request failed: unacceptable content type \"" + response.contentType + "\"");
    }
    Json json = parseJson(response.body);
    if (json.is_discarded()) {
        return Error::response(Error::CannotParseResponse, "The reply is not JSON");
    }
    return json;
}

HttpTransport::Reading JsonResponseParser::reading() const {
    // The step holds a copy of the parser, which may therefore change or go away before the
    // response arrives.
    return [parser = *this](const HttpResponse& response) -> std::any { return parser.parse(response); };
}

}  // namespace kit

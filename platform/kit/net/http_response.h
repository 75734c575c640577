#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "kit/net/error.h"
#include "kit/net/http_headers.h"

namespace kit {

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    // The Content-Type field as sent ("text/plain; charset=utf-8"), empty when absent.
    std::string contentType;
    std::string body;

    // The content type without parameters, lower-cased ("text/plain").
    std::string mimeType() const;

    static HttpResponse make(int status, std::string contentType, std::string body);
};

// What a transport hands back for one request: a response (any status), or an
// error when no response arrived.
struct HttpResult {
    HttpResponse response;
    std::optional<Error> error;
    // What the request's reading step made of the response, on the
    // transport's side (see HttpTransport::Reading). Empty without one, for a
    // failure, and for a task that was cancelled.
    std::any read;

    bool ok() const { return !error.has_value(); }
    // The reading step's product as a T; nullptr when there is none or it is
    // something else.
    template <class T>
    const T* readAs() const {
        return std::any_cast<T>(&read);
    }

    static HttpResult success(HttpResponse response) { return {std::move(response), std::nullopt, {}}; }
    static HttpResult failure(Error error) { return {HttpResponse{}, std::move(error), {}}; }
};

// The MIME type of a Content-Type value: the part before any ";", trimmed and lower-cased.
std::string mimeTypeOf(std::string_view contentType);

}  // namespace kit

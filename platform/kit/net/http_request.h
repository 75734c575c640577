#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kit/net/http_headers.h"

namespace kit {

// How a request may use locally cached replies. The platform keeps no cache of
// its own, so the policy is carried for the record (and for tests) only.
enum class CachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
};

struct HttpRequest {
    // The platform's default time-out of a request, in seconds.
    static constexpr double kDefaultTimeout = 60.0;

    std::string method = "GET";
    // An absolute address once a session has resolved it.
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeout = kDefaultTimeout;
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
    // The most bytes of body the reply may carry; a longer one is given up
    // while it arrives, and the request fails with Error::bodyTooLarge(), so a
    // hostile server cannot fill the memory. None: no limit (service replies).
    std::optional<std::size_t> maximumBodySize;

    static HttpRequest get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
};

}  // namespace kit

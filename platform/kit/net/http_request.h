#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/net/http_headers.h"

namespace kit {

// How a request may use locally cached replies. The platform keeps no cache of
// its own, so the policy is carried for the record (and for tests) only.
enum class CachePolicy {
    UseProtocolCachePolicy,
    ReloadIgnoringLocalCacheData,
};

// Which redirects a request follows.
enum class Redirects {
    // None: a redirect is the reply itself, so what the request carries (a
    // signature, a password) reaches its own address and no other.
    FollowNone,
    // Up to the platform's limit, but an https request only to https
    // addresses, so what was asked for over TLS never comes back in the clear.
    FollowWithinHttps,
    // As FollowWithinHttps, and an http request only to https or to http on
    // this machine (isSafeAddress): each address is checked before it is
    // followed, and a redirect off the rule fails the request, which names it.
    FollowToSafeAddresses,
};

struct HttpRequest {
    // The platform's default time-out of a request, in seconds.
    static constexpr double kDefaultTimeout = 60.0;
    // The most bytes of body a reply may carry unless the request says less:
    // 16 MiB. The largest reply the client takes is a list page of 10,000 rows
    // (NetWorkClient::kMaxListLength): 0.6 to 4 MB at the service's rows
    // (100,000 of them make 6 to 40 MB), 8 MB at most were its Chinese text
    // all sent as JSON escapes of six bytes a character. Twice that leaves
    // room for a wider row, and a hostile server still cannot make the client
    // hold more (an endless reply grew until the process ran out of memory at
    // 2 GB; a 50-MB one was read and shown whole).
    static constexpr std::size_t kDefaultMaximumBodySize = 16 * 1024 * 1024;

    std::string method = "GET";
    // An absolute address once a session has resolved it.
    std::string url;
    HttpHeaders headers;
    std::string body;
    double timeout = kDefaultTimeout;
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
    // The most bytes of body the reply may carry; a longer one is given up
    // while it arrives, and the request fails with Error::bodyTooLarge(), so a
    // hostile server cannot fill the memory. Every request has one; pictures
    // set a smaller one of their own.
    std::size_t maximumBodySize = kDefaultMaximumBodySize;
    // A change: it goes out on a fresh connection, closed after it, so the
    // transport never sends it a second time by itself (libcurl sends a
    // request again when the kept connection it was written on turns out to
    // have been closed by the server, which may have acted on it already).
    // Reads keep their connections and reuse them.
    bool ownConnection = false;
    // Following is asked for, never assumed: a hostile or hijacked server
    // could otherwise send the request on to any host.
    Redirects redirects = Redirects::FollowNone;

    // The schemes a redirect of this request may lead to; none when it
    // follows none. An http request (only ever to this machine, or a picture
    // the server named) may be sent on to either.
    std::vector<std::string_view> redirectSchemes() const;
    // Whether the address's scheme is https, in any case.
    bool isHttps() const;

    static HttpRequest get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
};

}  // namespace kit

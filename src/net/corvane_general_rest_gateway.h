#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/net/error.h"
#include "kit/net/http_transport.h"
#include "kit/net/parameters.h"

namespace mw {

// Signs service requests: adds the server time "_t" to the caller's
// parameters and appends the signature "_s" over every pair and the key.
// Keeps no state of its own, so it signs on any thread given a TimeSource.
class CorvaneGeneralRestGateway {
  public:
    // Where the server's clock is asked for: read on the main loop, used on
    // the thread that signs. The transport is not kept alive by a signature
    // (which runs on the transport's own thread): without it, no server time.
    struct TimeSource {
        std::string baseAddress;
        std::weak_ptr<kit::HttpTransport> transport;
        // The server's address and the process-wide transport.
        static TimeSource current();
    };

    // Error domain of a request the gateway refuses to sign.
    static constexpr const char* kErrorDomain = "mw.gateway";
    enum Refusal : int { SignatureAlreadySet = 1, TimeAlreadySet = 2, EmptyKey = 3 };
    static constexpr double kServerTimeTimeout = 10.0;
    // The time fetch's answer ({"time":"yyyy-MM-dd HH:mm:ss"}) at its longest.
    static constexpr std::size_t kServerTimeMaximumBytes = 512;

    // The server's clock as text, or nullopt when it gives none in time, or
    // none in its one shape (see serverTimeSeconds()).
    static std::optional<std::string> getSysTime();
    static std::optional<std::string> getSysTime(const TimeSource& source);

    // The signed relative address: path, query of every pair (values
    // percent-escaped) and "_s" last. Writes "_t" into `parameters`, and
    // into `timeFromServer` whether the server gave it (the device's clock
    // stands in where it gave none). nullopt when it refuses (see refusal());
    // then `parameters` are left as they were.
    static std::optional<std::string> buildUrl(const std::string& path, const std::string& key,
                                               kit::Parameters& parameters);
    static std::optional<std::string> buildUrl(const std::string& path, const std::string& key,
                                               kit::Parameters& parameters, const TimeSource& source,
                                               bool* timeFromServer = nullptr);

    // A copy of `parameters` with "_s" added (and without the "_t" it signs,
    // which only the caller's `parameters` receive). The path has no effect.
    static std::optional<kit::Parameters> photoCodeUrl(const std::string& path, const std::string& key,
                                                       kit::Parameters& parameters);
    static std::optional<kit::Parameters> photoCodeUrl(const std::string& path, const std::string& key,
                                                       kit::Parameters& parameters, const TimeSource& source);

    // Why the gateway would refuse to sign, if it would: parameters that
    // already hold "_s" or "_t", or an empty key.
    static std::optional<kit::Error> refusal(const kit::Parameters& parameters, const std::string& key);
};

}  // namespace mw

#pragma once

#include <string>

namespace kit {

// A failed request: a domain, a code within it and a readable message. The
// transport's codes follow the phone platform's URL error codes, so that a
// screen can tell a cancellation or a time-out from any other failure.
struct Error {
    // Errors of the transport (sockets, time-outs, cancellation).
    static constexpr const char* kNetDomain = "kit.net";
    // Errors of reading a reply that did arrive (status, content type, body).
    static constexpr const char* kResponseDomain = "kit.net.response";

    enum Code : int {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        UnsupportedURL = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        HTTPTooManyRedirects = -1007,
        NotConnectedToInternet = -1009,
        BadServerResponse = -1011,
        CannotDecodeContentData = -1016,
        CannotParseResponse = -1017,
        DataLengthExceedsMaximum = -1103,
    };

    std::string domain = kNetDomain;
    int code = Unknown;
    std::string message;

    bool isCancellation() const { return domain == kNetDomain && code == Cancelled; }
    // Whether the request certainly never left: no address, no host, no
    // connection, no network. Any other failure may have come after the
    // server read it.
    bool isBeforeSending() const {
        return domain == kNetDomain && (code == BadURL || code == UnsupportedURL || code == CannotFindHost ||
                                        code == CannotConnectToHost || code == NotConnectedToInternet);
    }
    bool operator==(const Error&) const = default;

    static Error cancelled() { return {kNetDomain, Cancelled, "cancelled"}; }
    static Error timedOut() { return {kNetDomain, TimedOut, "The request timed out."}; }
    static Error bodyTooLarge() {
        return {kNetDomain, DataLengthExceedsMaximum, "The reply's body is larger than the request allows."};
    }
    static Error net(int code, std::string message) { return {kNetDomain, code, std::move(message)}; }
    static Error response(int code, std::string message) {
        return {kResponseDomain, code, std::move(message)};
    }
};

}  // namespace kit

/*
 * Turns a caller's parameters into a signed request in three steps whose order matters: refusal()
 * looks at them untouched, stampTime() adds "_t", and sign() covers that "_t" with the rest.
 * buildUrl() hands back an address, photoCodeUrl() a set of parameters. The time comes from a
 * blocking fetch, with the device's clock behind it. Since "_t" stays in the caller's parameters,
 * signing the same ones again is refused until it is removed.
 */
#include "net/corvane_general_rest_gateway.h"

#include <algorithm>
#include <vector>

#include "common/corvane.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/json.h"
#include "kit/foundation/text.h"
#include "kit/net/http_transport.h"
#include "net/server_settings.h"
#include "net/signing_clock.h"

namespace mw {

namespace {

struct Signed {
    std::string query;
    std::string signature;
};

// Fills in "_t": the server's time, or the local time written as the server
// writes it when the server gives none. Answers whether the server gave it.
bool stampTime(kit::Parameters& parameters, const CorvaneGeneralRestGateway::TimeSource& source) {
    std::optional<std::string> time = CorvaneGeneralRestGateway::getSysTime(source);
    if (time) {
        parameters["_t"] = std::move(*time);
        return true;
    }
    // Written in GMT+8 whatever zone the phone is set to, so 04:00:00 UTC becomes "12:00:00";
    // signing goes on without the server's time rather than failing.
    parameters["_t"] =
        kit::formatDate(kit::Clock::current().now(), "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
    return false;
}

// The pairs in the server's key order (UTF-16 code units, as it compares
// them); the query gets escaped values, the signature is over the raw ones.
Signed sign(const kit::Parameters& parameters, const std::string& key) {
    std::vector<const kit::Parameters::value_type*> pairs;
    for (const auto& pair : parameters) pairs.push_back(&pair);
    // This order differs from a plain byte comparison beyond U+FFFF: U+1F600 starts with the unit
    // D83D and so sorts before U+FF01, though its UTF-8 bytes sort after.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto* a, const auto* b) {
        return kit::text::compare16(a->first, b->first) < 0;
    });
    Signed result;
    std::string signingText;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) {
            signingText += '&';
            result.query += '&';
        }
        const auto& [name, value] = *pairs[i];
        // With a = "1" and b = "x&y" the signed text is "a=1&b=x&y", while the query becomes
        // "a=1&b=x%26y".
        signingText += name + "=" + value;
        // Escaping every reserved character keeps a typed "&", "=" or "?"
        // inside its value instead of adding or overriding a key.
        result.query += name + "=" + kit::percentEscape(value);
    }
    // The key follows the last value with no separator ("a=1&b=2" and key "k" hash as "a=1&b=2k")
    // and goes into the hash alone, never into the query.
    result.signature = Corvane::md5(signingText + key);
    return result;
}

}  // namespace

CorvaneGeneralRestGateway::TimeSource CorvaneGeneralRestGateway::TimeSource::current() {
    return {serverBaseAddress(), kit::HttpTransport::shared()};
}

std::optional<std::string> CorvaneGeneralRestGateway::getSysTime() {
    return getSysTime(TimeSource::current());
}

std::optional<std::string> CorvaneGeneralRestGateway::getSysTime(const TimeSource& source) {
    // The strong reference lasts until the return, so the transport outlives the blocking call
    // below.
    const auto transport = source.transport.lock();
    if (!transport) return std::nullopt;
    kit::HttpRequest request = kit::HttpRequest::get(source.baseAddress + "/" + kServerTimePath);
    // A cached reply would stamp the request with the time of an earlier fetch.
    request.cachePolicy = kit::CachePolicy::ReloadIgnoringLocalCacheData;
    request.timeout = kServerTimeTimeout;
    // The answer is a few dozen bytes: a longer one is not the server's clock.
    request.maximumBodySize = kServerTimeMaximumBytes;
    const kit::HttpResult result = transport->sendSynchronous(request);
    if (!result.ok() || result.response.body.empty()) return std::nullopt;
    const kit::Json reply = kit::parseJson(result.response.body);
    if (reply.is_discarded()) return std::nullopt;
    const kit::Value time = kit::Value(reply)["time"];
    if (!time.isString()) return std::nullopt;
    std::string text = time.json()->get<std::string>();
    // The seconds serve only as a check; the server's own text is returned, so "_t" carries it
    // unchanged.
    if (!serverTimeSeconds(text)) return std::nullopt;
    return text;
}

std::optional<kit::Error> CorvaneGeneralRestGateway::refusal(const kit::Parameters& parameters,
                                                             const std::string& key) {
    if (parameters.contains("_s")) {
        return kit::Error{kErrorDomain, SignatureAlreadySet,
                          "the parameters already hold a signature \"_s\""};
    }
    if (parameters.contains("_t")) {
        return kit::Error{kErrorDomain, TimeAlreadySet, "the parameters already hold a time \"_t\""};
    }
    if (Corvane::isEmpty(key)) return kit::Error{kErrorDomain, EmptyKey, "the signing key is empty"};
    return std::nullopt;
}

std::optional<std::string> CorvaneGeneralRestGateway::buildUrl(const std::string& path,
                                                               const std::string& key,
                                                               kit::Parameters& parameters) {
    return buildUrl(path, key, parameters, TimeSource::current());
}

std::optional<std::string> CorvaneGeneralRestGateway::buildUrl(const std::string& path,
                                                               const std::string& key,
                                                               kit::Parameters& parameters,
                                                               const TimeSource& source,
                                                               bool* timeFromServer) {
    // Has to come before stampTime(): after it "_t" is present, and every call would be refused.
    if (refusal(parameters, key)) return std::nullopt;
    const bool fromServer = stampTime(parameters, source);
    if (timeFromServer) *timeFromServer = fromServer;
    std::string address = path;
    // "a" becomes "a?", "a?x=1" becomes "a?x=1&", and "a?" stays as it is. Pairs already in the
    // path are not part of the signed text.
    if (!path.ends_with('?') && !path.ends_with('&'))
        address += path.find('?') != std::string::npos ? '&' : '?';
    const Signed signedPairs = sign(parameters, key);
    return address + signedPairs.query + "&_s=" + signedPairs.signature;
}

std::optional<kit::Parameters> CorvaneGeneralRestGateway::photoCodeUrl(const std::string& path,
                                                                       const std::string& key,
                                                                       kit::Parameters& parameters) {
    return photoCodeUrl(path, key, parameters, TimeSource::current());
}

std::optional<kit::Parameters> CorvaneGeneralRestGateway::photoCodeUrl(const std::string& /*path*/,
                                                                       const std::string& key,
                                                                       kit::Parameters& parameters,
                                                                       const TimeSource& source) {
    // Copied before stampTime() runs, which is what keeps "_t" out of the result.
    kit::Parameters copy = parameters;
    if (refusal(parameters, key)) return std::nullopt;
    stampTime(parameters, source);
    // Signs `parameters`, not the copy, so the signature covers a "_t" that the caller has to take
    // from `parameters`.
    copy["_s"] = sign(parameters, key).signature;
    return copy;
}

}  // namespace mw

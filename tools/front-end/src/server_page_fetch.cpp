#include "server_page_fetch.h"

#include <httplib.h>

#include <optional>
#include <utility>

#include "ascii_case.h"

namespace frontend {

namespace {

// "scheme://host[:port]" of `url` and what follows it, without the fragment
// ("/" when nothing does); nothing for a text that is no address.
std::optional<std::pair<std::string, std::string>> originAndTarget(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const auto rest = url.find_first_of("/?#", scheme + 3);
    const std::string origin = url.substr(0, rest);
    std::string target = rest == std::string::npos ? std::string() : url.substr(rest);
    target = target.substr(0, target.find('#'));
    if (!target.starts_with("/")) target = "/" + target;
    return std::make_pair(origin, target);
}

// The charset a Content-Type names, lowered; "" when it names none.
std::string charsetOf(const std::string& contentType) {
    const std::string lowered = asciiLowered(contentType);
    const auto at = lowered.find("charset=");
    if (at == std::string::npos) return {};
    std::string charset = lowered.substr(at + 8, lowered.find(';', at) - (at + 8));
    std::erase_if(charset, [](char c) { return c == '"' || c == '\'' || c == ' ' || c == '\t'; });
    return charset;
}

}  // namespace

struct ServerPageFetch::Read {
    // The answer arrived whole within the limits and the deadline.
    bool whole = false;
    bool timedOut = false;
    int status = 0;
    std::string body;
    std::string contentType;
    std::string location;
};

ServerPageFetch::ServerPageFetch(kit::WebRequest request, std::chrono::steady_clock::time_point deadline,
                                 Limits limits)
    : request_(std::move(request)), deadline_(deadline), limits_(limits) {}

ServerPageFetch::~ServerPageFetch() = default;

std::string ServerPageFetch::resolvedLocation(const std::string& url, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    const auto parts = originAndTarget(url);
    if (!parts) return location;
    if (location.starts_with("//")) return url.substr(0, url.find("://") + 1) + location;
    if (location.starts_with("/")) return parts->first + location;
    const std::string& target = parts->second;
    return parts->first + target.substr(0, target.substr(0, target.find('?')).rfind('/') + 1) + location;
}

bool ServerPageFetch::pastDeadline() const {
    return std::chrono::steady_clock::now() >= deadline_;
}

bool ServerPageFetch::cancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

void ServerPageFetch::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    // A read waiting for bytes that never come ends now, not at its time-out.
    if (reading_) reading_->stop();
}

ServerPageFetch::Read ServerPageFetch::read(const kit::WebRequest& request) {
    Read answer;
    const auto parts = originAndTarget(request.url);
    if (!parts) return answer;
    httplib::Client client(parts->first);
    if (!client.is_valid()) return answer;
    // A time-out is per read: a server that keeps sending a byte at a time
    // never reaches it, so the deadline is also checked as bytes arrive, and
    // the front end cancels a read still going at the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        answer.timedOut = true;
        return answer;
    }
    // Past the deadline, so that the deadline (the front end's cancel) and
    // not a read's time-out ends a read that waits: a time-out would read as
    // a server that failed.
    const auto waits = left + std::chrono::seconds(1);
    client.set_connection_timeout(waits);
    client.set_read_timeout(waits);
    client.set_write_timeout(waits);
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_) {
            answer.timedOut = true;
            return answer;
        }
        reading_ = &client;
    }
    httplib::Request sent;
    sent.method = request.method == "POST" ? "POST" : "GET";
    sent.path = parts->second;
    for (const auto& [name, value] : request.headers) {
        if (asciiLowered(name) != "content-type") sent.headers.emplace(name, value);
    }
    if (sent.method == "POST") {
        const auto type = request.headers.find("Content-Type");
        sent.headers.emplace("Content-Type", type == request.headers.end()
                                                 ? "application/x-www-form-urlencoded"
                                                 : type->second);
        sent.body = request.body;
    }
    bool tooLong = false;
    sent.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (pastDeadline() || cancelled()) return false;
        if (length > limits_.bytes - bytesRead_) {
            tooLong = true;
            return false;
        }
        bytesRead_ += length;
        answer.body.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool done = client.send(sent, response, error);
    {
        const std::lock_guard lock(mutex_);
        reading_ = nullptr;
    }
    answer.timedOut = cancelled() || pastDeadline();
    if (!done || tooLong || answer.timedOut) return answer;
    answer.whole = true;
    answer.status = response.status;
    answer.contentType = response.get_header_value("Content-Type");
    answer.location = response.get_header_value("Location");
    return answer;
}

ServerPageFetch::Result ServerPageFetch::page() {
    Result result;
    Read answer = read(request_);
    if (answer.timedOut) {
        result.outcome = Result::Outcome::TimedOut;
        return result;
    }
    if (!answer.whole) return result;
    result.status = answer.status;
    if (answer.status >= 300 && answer.status < 400 && !answer.location.empty()) {
        // A redirect is the web view's to decide, as on the phone.
        result.outcome = Result::Outcome::Redirect;
        result.location = resolvedLocation(request_.url, answer.location);
        return result;
    }
    result.outcome = Result::Outcome::Page;
    result.body = std::move(answer.body);
    result.charset = charsetOf(answer.contentType);
    return result;
}

std::vector<std::string> ServerPageFetch::pictures(const std::vector<std::string>& addresses) {
    std::vector<std::string> bytes(addresses.size());
    for (std::size_t i = 0; i < addresses.size() && i < limits_.pictures; ++i) {
        Read answer = read(kit::WebRequest(addresses[i]));
        if (answer.timedOut) break;
        if (answer.whole && answer.status == 200) bytes[i] = std::move(answer.body);
    }
    return bytes;
}

}  // namespace frontend

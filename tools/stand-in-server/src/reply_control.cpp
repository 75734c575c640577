/*
 * Lets a test journey decide what becomes of the next request of one operation. A control POST
 * arms a fate under the operation's name; the request's handler calls take, which removes it, and
 * then either applies the operation and calls deliver or, for a late one, leaves the work with
 * defer. One mutex guards all the shared state, and a condition variable wakes held replies and
 * clock delays after a release, a new delay, a reset or a stop. Deferred work runs with that mutex
 * free.
 */
#include "reply_control.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "service_reply.h"
#include "stand_in_server.h"

namespace standin {

namespace {

const char* fateName(ReplyControl::Fate fate) {
    switch (fate) {
        case ReplyControl::Fate::Hold:
            return "hold";
        case ReplyControl::Fate::Cut:
            return "cut";
        case ReplyControl::Fate::Drop:
            return "drop";
        case ReplyControl::Fate::Late:
            return "late";
        case ReplyControl::Fate::Answer:
            break;
    }
    return "answer";
}

// An operation code as the client sends it (digits only), or the settlement.
bool isRuleName(const std::string& text) {
    if (text == ReplyControl::kSettle) return true;
    // Up to six digits pass, so "168" is a rule name while an empty text, "16a" and "1234567" are
    // not. Whether such an operation exists is not checked.
    return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
}

// "http://127.0.0.1:PORT" or "http://localhost:PORT", nothing more: the
// hostile page may only point at a host the journeys start on this machine.
bool isLoopbackOrigin(const std::string& address) {
    std::string_view rest = address;
    bool named = false;
    for (const std::string_view start : {"http://127.0.0.1:", "http://localhost:"}) {
        if (rest.starts_with(start)) {
            rest.remove_prefix(start.size());
            named = true;
            break;
        }
    }
    int port = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
    return named && error == std::errc() && end == rest.data() + rest.size() && port >= 1 && port <= 65535;
}

// Both ways shut: the reply written after the handler fails (the server
// library ignores SIGPIPE) and the connection closes without a byte of it.
void shutConnection(const httplib::Request& request);

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // No port is negative, so a socket of another family cannot match a request.
    return -1;
}

// The socket of the connection a request came on (the server library does
// not hand it to a handler): the one whose two ends are the request's.
int connectionSocketOf(const httplib::Request& request) {
    std::error_code error;
    // Lists this process's open descriptors, which relies on Linux's /proc. If the directory
    // cannot be opened the loop does not run and the result is -1.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int descriptor = -1;
        const std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // Files, pipes and listening sockets fail one of these two calls and are passed over.
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            continue;
        }
        // Connections accepted on one listening port share the local port, so the remote port
        // tells them apart. Only ports are compared, not addresses.
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) return descriptor;
    }
    return -1;
}

void shutConnection(const httplib::Request& request) {
    const int connection = connectionSocketOf(request);
    // Shuts the connection down without closing the descriptor, which still belongs to the server
    // library. When no socket was found nothing happens, and the reply goes out as usual.
    if (connection >= 0) ::shutdown(connection, SHUT_RDWR);
}

void answerControl(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

}  // namespace

void ReplyControl::install(httplib::Server& http) {
    const std::string prefix = kPrefix;
    // Only the journeys on this machine call it (the server listens on
    // loopback addresses only; this says so again where it matters).
    const auto local = [](const httplib::Request& request, httplib::Response& response) {
        if (StandInServer::isLoopbackHost(request.remote_addr)) return true;
        answerControl(response, 403, {{"error", "loopback only"}});
        return false;
    };
    // Wraps a change in the checks the rule addresses share: a local caller first, then a valid
    // name. The change returns the new state, which becomes the reply body.
    const auto withOperation = [local](auto change) {
        return [local, change](const httplib::Request& request, httplib::Response& response) {
            if (!local(request, response)) return;
            const std::string operation = request.get_param_value("opt");
            if (!isRuleName(operation)) {
                answerControl(response, 400, {{"error", "opt must be an operation code or settle"}});
                return;
            }
            answerControl(response, 200, change(operation));
        };
    };
    http.Post(prefix + "/hold",
              withOperation([this](const std::string& operation) { return arm(operation, Fate::Hold); }));
    http.Post(prefix + "/cut",
              withOperation([this](const std::string& operation) { return arm(operation, Fate::Cut); }));
    http.Post(prefix + "/drop",
              withOperation([this](const std::string& operation) { return arm(operation, Fate::Drop); }));
    http.Post(prefix + "/late",
              withOperation([this](const std::string& operation) { return arm(operation, Fate::Late); }));
    http.Post(prefix + "/release",
              withOperation([this](const std::string& operation) { return release(operation); }));
    http.Post(prefix + "/clock-delay",
              [this, local](const httplib::Request& request, httplib::Response& response) {
                  if (!local(request, response)) return;
                  const std::string text = request.get_param_value("seconds");
                  double seconds = -1;
                  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
                  // Written as !(seconds >= 0) so that a parsed "nan" is refused as well. "2.5"
                  // passes, "3s" leaves text over, and "inf" exceeds the longest delay.
                  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                      !(seconds >= 0) || seconds > kLongestClockDelay) {
                      answerControl(response, 400, {{"error", "seconds must be a number from 0 to 30"}});
                      return;
                  }
                  answerControl(response, 200, setClockDelay(seconds));
              });
    http.Post(prefix + "/records-order",
              [this, local](const httplib::Request& request, httplib::Response& response) {
                  if (!local(request, response)) return;
                  const std::string oldest = request.get_param_value("oldest");
                  if (oldest != "0" && oldest != "1") {
                      answerControl(response, 400, {{"error", "oldest must be 1 or 0"}});
                      return;
                  }
                  {
                      // The block ends the lock before state() is called, because state() takes
                      // the same mutex and would otherwise block forever.
                      std::lock_guard lock(mutex_);
                      recordsOldestFirst_ = oldest == "1";
                  }
                  answerControl(response, 200, state());
              });
    http.Post(prefix + "/hostile-page", [this, local](const httplib::Request& request,
                                                      httplib::Response& response) {
        if (!local(request, response)) return;
        const std::string elsewhere = request.get_param_value("elsewhere");
        if (!isLoopbackOrigin(elsewhere)) {
            answerControl(response, 400,
                          {{"error", "elsewhere must be http://127.0.0.1:PORT or http://localhost:PORT"}});
            return;
        }
        {
            std::lock_guard lock(mutex_);
            hostilePage_ = elsewhere;
        }
        answerControl(response, 200, state());
    });
    http.Post(prefix + "/reset", [this, local](const httplib::Request& request, httplib::Response& response) {
        if (local(request, response)) answerControl(response, 200, reset());
    });
    http.Get(prefix + "/state", [this, local](const httplib::Request& request, httplib::Response& response) {
        if (local(request, response)) answerControl(response, 200, state());
    });
}

// Finding and erasing happen under one lock, so two requests arriving together cannot both take
// the same rule.
ReplyControl::Fate ReplyControl::take(const std::string& operation) {
    std::lock_guard lock(mutex_);
    const auto rule = armed_.find(operation);
    if (rule == armed_.end()) return Fate::Answer;
    const Fate fate = rule->second;
    armed_.erase(rule);
    return fate;
}

void ReplyControl::deliver(Fate fate, const std::string& operation, const httplib::Request& request,
                           httplib::Response& response) {
    if (fate == Fate::Hold) {
        // Blocks this handler's thread until the reply is let go; the response itself is left as
        // the operation wrote it.
        hold(operation);
        return;
    }
    if (fate == Fate::Drop) {
        shutConnection(request);
        std::lock_guard lock(mutex_);
        ++dropped_[operation];
        return;
    }
    if (fate != Fate::Cut) return;
    {
        std::lock_guard lock(mutex_);
        ++cut_[operation];
    }
    // The head goes out announcing the body; the provider then fails, and
    // the server closes the connection without writing any of it.
    const std::size_t length = response.body.empty() ? 1 : response.body.size();
    response.body.clear();
    response.set_content_provider(length, ServiceReply::kContentType,
                                  [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

void ReplyControl::defer(const std::string& operation, const httplib::Request& request,
                         std::function<void()> apply) {
    {
        // Queued before the connection closes, so a journey that releases as soon as the client
        // sees the loss finds the work waiting.
        std::lock_guard lock(mutex_);
        late_[operation].push_back(std::move(apply));
    }
    shutConnection(request);
}

void ReplyControl::hold(const std::string& operation) {
    std::unique_lock lock(mutex_);
    // Remembers the counts at the start instead of waiting for a flag, which someone would have to
    // clear again. If the count is 4 now, the release that makes it 5 frees every reply waiting on
    // 4, while a later hold starts from 5 and waits for the next one.
    const unsigned release = releases_[operation];
    const unsigned reset = resets_;
    ++held_[operation];
    // The mutex is given up while waiting, so control requests and other operations go on.
    changed_.wait(lock, [&] { return stopping_ || resets_ != reset || releases_[operation] != release; });
    // Each waiter takes back its own count, and the entry goes with the last one, so the state
    // lists only operations with replies still waiting.
    if (--held_[operation] == 0) held_.erase(operation);
}

void ReplyControl::delayClock() {
    std::unique_lock lock(mutex_);
    if (clockDelaySeconds_ <= 0) return;
    const unsigned reset = resets_;
    // The delay is copied so that a later change can be compared with it. While 5 seconds are
    // being waited out, setting 2 ends the wait at once, and setting 9 leaves it at 5.
    const double seconds = clockDelaySeconds_;
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [&] { return stopping_ || resets_ != reset || clockDelaySeconds_ < seconds; });
}

void ReplyControl::stop() {
    {
        std::lock_guard lock(mutex_);
        // Nothing sets this back, so holds and delays that begin after the stop return without
        // waiting.
        stopping_ = true;
        late_.clear();
    }
    changed_.notify_all();
}

nlohmann::json ReplyControl::arm(const std::string& operation, Fate fate) {
    {
        std::lock_guard lock(mutex_);
        // An operation has at most one rule: arming cut over an unused hold leaves only the cut.
        armed_[operation] = fate;
    }
    return state();
}

nlohmann::json ReplyControl::release(const std::string& operation) {
    std::vector<std::function<void()>> late;
    {
        std::lock_guard lock(mutex_);
        ++releases_[operation];
        // A hold or late rule that no request has used yet is disarmed too, so a request after the
        // release is not caught by it. An armed cut or drop stays.
        if (const auto rule = armed_.find(operation);
            rule != armed_.end() && (rule->second == Fate::Hold || rule->second == Fate::Late))
            armed_.erase(rule);
        if (const auto waiting = late_.find(operation); waiting != late_.end()) {
            // Moved out and erased under the lock, so a second release cannot apply the same work
            // again.
            late = std::move(waiting->second);
            late_.erase(waiting);
        }
    }
    changed_.notify_all();
    // Applied outside the control's lock: an operation takes the account's.
    for (const auto& apply : late) apply();
    if (!late.empty()) {
        std::lock_guard lock(mutex_);
        // Counted only after the work has run, so "applied" does not include operations still in
        // progress.
        applied_[operation] += static_cast<int>(late.size());
    }
    // A freed reply may still be counted under "held" here, because its thread needs the mutex
    // before it can take itself off.
    return state();
}

nlohmann::json ReplyControl::setClockDelay(double seconds) {
    {
        std::lock_guard lock(mutex_);
        clockDelaySeconds_ = seconds;
    }
    // Wakes the delays under way so that those longer than the new value end now.
    changed_.notify_all();
    return state();
}

nlohmann::json ReplyControl::reset() {
    {
        // held_ is left alone on purpose of the count: the waiting threads still subtract
        // themselves from it, and clearing it first would take it below zero.
        std::lock_guard lock(mutex_);
        armed_.clear();
        cut_.clear();
        dropped_.clear();
        late_.clear();
        applied_.clear();
        clockDelaySeconds_ = 0;
        recordsOldestFirst_ = false;
        hostilePage_.reset();
        // Frees the held replies of every operation at once, and the clock delays too, since both
        // compare this count with the one they saw at the start.
        ++resets_;
    }
    changed_.notify_all();
    return state();
}

nlohmann::json ReplyControl::state() const {
    // One lock covers the whole snapshot, so its parts belong to the same moment. Callers must not
    // hold the mutex already.
    std::lock_guard lock(mutex_);
    nlohmann::json armed = nlohmann::json::object();
    for (const auto& [operation, fate] : armed_) armed[operation] = fateName(fate);
    nlohmann::json late = nlohmann::json::object();
    for (const auto& [operation, waiting] : late_) late[operation] = waiting.size();
    const auto counts = [](const std::map<std::string, int>& each) {
        return each.empty() ? nlohmann::json::object() : nlohmann::json(each);
    };
    return {{"armed", armed},
            {"held", counts(held_)},
            {"cut", counts(cut_)},
            {"dropped", counts(dropped_)},
            {"late", late},
            {"applied", counts(applied_)},
            {"clockDelaySeconds", clockDelaySeconds_},
            {"recordsOldestFirst", recordsOldestFirst_},
            {"hostilePage", hostilePage_ ? nlohmann::json(*hostilePage_) : nlohmann::json()}};
}

bool ReplyControl::recordsOldestFirst() const {
    std::lock_guard lock(mutex_);
    return recordsOldestFirst_;
}

std::optional<std::string> ReplyControl::hostilePage() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so a reset that follows does not change what the caller
    // holds.
    return hostilePage_;
}

}  // namespace standin

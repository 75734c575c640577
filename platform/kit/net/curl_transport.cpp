#include "kit/net/curl_transport.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "kit/foundation/url_check.h"
#include "kit/net/http_headers.h"

namespace kit {

// One request on one easy handle: what curl writes into, and the buffers it
// reads from while the transfer runs. Outside the anonymous namespace, as the
// transport's Impl, which has linkage, holds it.
struct CurlExchange {
    std::uint64_t id = 0;
    HttpRequest request;
    HttpTransport::Reading read;
    HttpTransport::Delivery deliver;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    // The body passed the request's maximum and its transfer was given up.
    bool bodyTooLarge = false;
    // The status of the response whose fields are arriving.
    int status = 0;
    // A redirect off the request's rule, as its Location named it; the
    // transfer was given up before it was followed.
    std::string refusedRedirect;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CurlExchange() = default;
    CurlExchange(const CurlExchange&) = delete;
    CurlExchange& operator=(const CurlExchange&) = delete;
    ~CurlExchange() { curl_slist_free_all(headerList); }
};

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<CurlExchange*>(user);
    const std::size_t length = size * count;
    // Never past the maximum, so the body held stays within it.
    if (length > exchange.request.maximumBodySize - exchange.response.body.size()) {
        // Taking less than offered ends the transfer: nothing more is read,
        // whatever the server goes on sending or never declared.
        exchange.bodyTooLarge = true;
        return 0;
    }
    exchange.response.body.append(data, length);
    return length;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// Where a redirect's Location leads, resolved against the address it came
// from; empty when the two make no address.
std::string redirectTarget(CURL* easy, const std::string& location) {
    char* current = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
    CURLU* url = curl_url();
    char* resolved = nullptr;
    std::string target;
    if (current != nullptr && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &resolved, 0) == CURLUE_OK) {
        target = resolved;
    }
    curl_free(resolved);
    curl_url_cleanup(url);
    return target;
}

int statusOfLine(std::string_view line) {
    const auto space = line.find(' ');
    int status = 0;
    if (space != std::string_view::npos) {
        const std::string_view digits = line.substr(space + 1, 3);
        std::from_chars(digits.data(), digits.data() + digits.size(), status);
    }
    return status;
}

std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<CurlExchange*>(user);
    auto& headers = exchange.response.headers;
    const std::string_view line = trimmed(std::string_view(data, size * count));
    // A status line starts the fields of a new response (after a redirect or
    // an interim 100): only the final response's fields count.
    if (line.starts_with("HTTP/")) {
        headers.clear();
        exchange.status = statusOfLine(line);
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string name(trimmed(line.substr(0, colon)));
        std::string value(trimmed(line.substr(colon + 1)));
        // curl checks only the scheme of where a redirect leads; the host is
        // checked here, before the redirect is followed.
        if (exchange.request.redirects == Redirects::FollowToSafeAddresses && exchange.status >= 300 &&
            exchange.status < 400 && equalsIgnoringCase(name, "Location") &&
            !isSafeAddress(redirectTarget(exchange.easy, value))) {
            exchange.refusedRedirect = value;
            return 0;
        }
        headers.add(std::move(name), std::move(value));
    }
    return size * count;
}

void configure(CurlExchange& exchange) {
    CURL* easy = exchange.easy;
    const HttpRequest& request = exchange.request;
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // An address that names no scheme ("host:8080/a.png") is never guessed
    // into plain http.
    curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "https");
    if (const auto schemes = request.redirectSchemes(); !schemes.empty()) {
        std::string allowed;
        for (const auto scheme : schemes) allowed += (allowed.empty() ? "" : ",") + std::string(scheme);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowed.c_str());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    }
    // A server is trusted only once its certificate and name have been checked; nothing turns this off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const long timeoutMs = std::max(1L, std::lround(request.timeout * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange.errorBuffer);
    // A body declared larger is refused before any of it is read; one that
    // declares nothing is given up in writeBody() as it passes the maximum.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maximumBodySize));
    if (request.ownConnection) {
        // A change goes out on a connection of its own: on a kept one that
        // the server closed after reading the request, libcurl would send it
        // again by itself, and the server could act on it twice. Nor is its
        // connection kept afterwards, so no later request rides on it. Every
        // other request keeps its connection and takes a kept one.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &exchange);

    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    curl_slist_free_all(exchange.headerList);
    exchange.headerList = nullptr;
    for (const auto& [name, value] : request.headers.fields()) {
        // "Name;" is curl's way to send a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        exchange.headerList = curl_slist_append(exchange.headerList, line.c_str());
    }
    // curl would otherwise hold back a larger body for up to a second waiting
    // for "100 Continue".
    exchange.headerList = curl_slist_append(exchange.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange.headerList);
}

Error errorFor(CURLcode code, const char* detail) {
    const std::string message = (detail != nullptr && *detail != '\0') ? detail : curl_easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return Error::net(Error::TimedOut, message);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Error::net(Error::CannotFindHost, message);
        case CURLE_COULDNT_CONNECT:
            return Error::net(Error::CannotConnectToHost, message);
        case CURLE_URL_MALFORMAT:
            return Error::net(Error::BadURL, message);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Error::net(Error::UnsupportedURL, message);
        case CURLE_TOO_MANY_REDIRECTS:
            return Error::net(Error::HTTPTooManyRedirects, message);
        case CURLE_FILESIZE_EXCEEDED:
            return Error::bodyTooLarge();
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return Error::net(Error::NetworkConnectionLost, message);
        default:
            return Error::net(Error::Unknown, message);
    }
}

// What stops a transfer on the calling thread early: the transport shutting
// down (so that a preparation waiting on a slow server does not hold the
// program's exit), or the request being cancelled.
struct SynchronousStop {
    const std::atomic<bool>* stopping = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
};

int abortWhenStopped(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* stop = static_cast<const SynchronousStop*>(user);
    return stop->stopping->load() || (stop->cancelled != nullptr && stop->cancelled->load()) ? 1 : 0;
}

// A handle going back to its pool must not point into the exchange that is
// about to go away; reset keeps its connections.
CURL* released(CurlExchange& exchange) {
    curl_easy_reset(exchange.easy);
    return std::exchange(exchange.easy, nullptr);
}

HttpResult resultOf(CurlExchange& exchange, CURLcode code) {
    if (exchange.bodyTooLarge) return HttpResult::failure(Error::bodyTooLarge());
    if (!exchange.refusedRedirect.empty()) {
        return HttpResult::failure(Error::net(Error::BadServerResponse,
                                              "The redirect to \"" + exchange.refusedRedirect +
                                                  "\" was refused: plain http may reach only this machine."));
    }
    if (code != CURLE_OK) return HttpResult::failure(errorFor(code, exchange.errorBuffer));
    long status = 0;
    curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
    exchange.response.status = static_cast<int>(status);
    exchange.response.contentType = exchange.response.headers.get("Content-Type").value_or("");
    return HttpResult::success(std::move(exchange.response));
}

}  // namespace

// A request waiting for, or in, its preparation, then going out on the
// preparing thread, or a response the worker received waiting to be read
// there. Whoever takes `deliver` first (the thread, or a cancel) delivers.
struct CurlPreparation {
    std::uint64_t id = 0;
    HttpTransport::Preparation prepare;
    std::optional<HttpResult> received;
    HttpTransport::Reading read;
    HttpTransport::Delivery deliver;
    std::atomic<bool> cancelled{false};
};

struct CurlTransport::Impl : std::enable_shared_from_this<CurlTransport::Impl> {
    // Shared with callers of send() and cancel().
    std::mutex mutex;
    std::vector<std::unique_ptr<CurlExchange>> incoming;
    std::vector<std::uint64_t> cancels;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread worker;

    // How long the worker keeps looking without sleeping after anything
    // happened. Waking a sleeping thread can cost as much as a whole exchange
    // with a near server; requests come in bursts (the server time, then the
    // request it signs), so staying awake briefly keeps both the hand-over of
    // the next request and the arrival of its reply free of that cost. Far
    // shorter than any CPU use a person would notice.
    static constexpr std::chrono::microseconds kSpinWindow{2000};

    // The worker's own.
    std::chrono::steady_clock::time_point lastBusy;
    std::map<std::uint64_t, std::unique_ptr<CurlExchange>> active;
    std::vector<CURL*> idleHandles;

    // Handles for synchronous sends, each keeping its connection between uses.
    std::mutex synchronousMutex;
    std::vector<CURL*> synchronousHandles;
    std::atomic<bool> synchronousStopping{false};

    // Prepared requests are made and sent on threads of their own, never on
    // the worker, whose loop every transfer shares: a preparation may wait
    // the whole time-out of a slow server. The request made goes out on the
    // same thread, as the exchange it waited for did (one connection, no
    // hand-over), and its response is read there. A response the worker
    // received is read on one of them too: a big body would hold every other
    // transfer. Threads are started as requests wait and kept for the next.
    static constexpr std::size_t kMostPreparers = 8;
    std::mutex preparingMutex;
    std::condition_variable preparingWake;
    std::deque<std::shared_ptr<CurlPreparation>> preparing;
    std::map<std::uint64_t, std::shared_ptr<CurlPreparation>> prepared;
    std::vector<std::thread> preparers;
    std::size_t idlePreparers = 0;
    bool preparersStopping = false;

    // A preparing thread's loop; the thread holds the Impl, which may outlive
    // the transport when the transport goes while a preparation holds it.
    void prepareLoop();
    // Queues `preparation` for a preparing thread, starting one if all are busy.
    void queuePreparation(std::shared_ptr<CurlPreparation> preparation);

    // The delivery of `preparation`, unless a cancel took it already.
    HttpTransport::Delivery takeDelivery(CurlPreparation& preparation) {
        std::lock_guard lock(preparingMutex);
        prepared.erase(preparation.id);
        return std::move(preparation.deliver);
    }

    // Sends on the calling thread on a pooled handle, which keeps its
    // connection for the next (unless the request asks for a connection of
    // its own, see configure()); `cancelled`, when given, stops the transfer
    // early.
    HttpResult perform(const HttpRequest& request, const std::atomic<bool>* cancelled) {
        CurlExchange exchange;
        exchange.request = request;
        {
            std::lock_guard lock(synchronousMutex);
            if (!synchronousHandles.empty()) {
                exchange.easy = synchronousHandles.back();
                synchronousHandles.pop_back();
            }
        }
        if (exchange.easy == nullptr) exchange.easy = curl_easy_init();
        configure(exchange);
        SynchronousStop stop{&synchronousStopping, cancelled};
        curl_easy_setopt(exchange.easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(exchange.easy, CURLOPT_XFERINFOFUNCTION, abortWhenStopped);
        curl_easy_setopt(exchange.easy, CURLOPT_XFERINFODATA, &stop);
        const CURLcode code = curl_easy_perform(exchange.easy);
        HttpResult result = resultOf(exchange, code);
        {
            std::lock_guard lock(synchronousMutex);
            synchronousHandles.push_back(released(exchange));
        }
        return result;
    }

    CURL* takeHandle() {
        if (idleHandles.empty()) return curl_easy_init();
        CURL* easy = idleHandles.back();
        idleHandles.pop_back();
        return easy;
    }

    void finish(std::unique_ptr<CurlExchange> exchange, HttpResult result) {
        curl_multi_remove_handle(multi, exchange->easy);
        idleHandles.push_back(released(*exchange));
        auto deliver = std::move(exchange->deliver);
        auto read = std::move(exchange->read);
        const auto id = exchange->id;
        exchange.reset();
        if (!deliver) return;
        if (read && result.ok()) {
            auto reading = std::make_shared<CurlPreparation>();
            reading->id = id;
            reading->received = std::move(result);
            reading->read = std::move(read);
            reading->deliver = std::move(deliver);
            queuePreparation(std::move(reading));
            return;
        }
        deliver(std::move(result));
    }

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<CurlExchange>> adding;
            std::vector<std::uint64_t> cancelling;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                adding.swap(incoming);
                cancelling.swap(cancels);
            }
            for (auto& exchange : adding) {
                exchange->easy = takeHandle();
                configure(*exchange);
                curl_multi_add_handle(multi, exchange->easy);
                const auto id = exchange->id;
                active[id] = std::move(exchange);
            }
            for (const auto id : cancelling) {
                auto found = active.find(id);
                if (found == active.end()) continue;
                auto exchange = std::move(found->second);
                active.erase(found);
                finish(std::move(exchange), HttpResult::failure(Error::cancelled()));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            bool delivered = false;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CurlExchange* raw = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
                const CURLcode code = message->data.result;
                auto found = raw != nullptr ? active.find(raw->id) : active.end();
                if (found == active.end()) continue;
                auto exchange = std::move(found->second);
                active.erase(found);
                HttpResult result = resultOf(*exchange, code);
                finish(std::move(exchange), std::move(result));
                delivered = true;
            }
            const auto now = std::chrono::steady_clock::now();
            if (!adding.empty() || !cancelling.empty() || delivered) lastBusy = now;
            if (now - lastBusy < kSpinWindow) {
                // Just busy: look again at once instead of sleeping, so that a
                // reply on its way or the next request of the same exchange
                // costs no thread wake-up.
                int ready = 0;
                curl_multi_poll(multi, nullptr, 0, 0, &ready);
                if (ready > 0) lastBusy = now;
                std::this_thread::yield();
            } else {
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
        }
    }
};

void CurlTransport::Impl::prepareLoop() {
    Impl& impl = *this;
    for (;;) {
        std::shared_ptr<CurlPreparation> next;
        // Just busy: look again for a while before sleeping, as the worker
        // does, so that the next request of a burst costs no wake-up.
        {
            std::lock_guard lock(impl.preparingMutex);
            ++impl.idlePreparers;
        }
        for (const auto until = std::chrono::steady_clock::now() + kSpinWindow;
             std::chrono::steady_clock::now() < until;) {
            {
                std::lock_guard lock(impl.preparingMutex);
                if (impl.preparersStopping || !impl.preparing.empty()) break;
            }
            std::this_thread::yield();
        }
        {
            std::unique_lock lock(impl.preparingMutex);
            impl.preparingWake.wait(lock, [&] { return impl.preparersStopping || !impl.preparing.empty(); });
            --impl.idlePreparers;
            if (impl.preparersStopping) return;
            next = std::move(impl.preparing.front());
            impl.preparing.pop_front();
        }
        HttpResult result = HttpResult::failure(Error::cancelled());
        if (next->received) {
            result = std::move(*next->received);
        } else {
            auto made = next->prepare();
            if (auto* error = std::get_if<Error>(&made)) {
                result = HttpResult::failure(std::move(*error));
            } else if (!next->cancelled) {
                // On the connection its preparation's exchange kept, unless it
                // is a change, which goes out on one of its own.
                result = impl.perform(std::get<HttpRequest>(made), &next->cancelled);
            }
        }
        if (next->read && result.ok() && !next->cancelled) result.read = next->read(result.response);
        if (impl.synchronousStopping) return;
        if (auto deliver = impl.takeDelivery(*next))
            deliver(next->cancelled ? HttpResult::failure(Error::cancelled()) : std::move(result));
    }
}

void CurlTransport::Impl::queuePreparation(std::shared_ptr<CurlPreparation> preparation) {
    {
        std::lock_guard lock(preparingMutex);
        if (preparersStopping) return;
        prepared[preparation->id] = preparation;
        preparing.push_back(std::move(preparation));
        if (idlePreparers < preparing.size() && preparers.size() < kMostPreparers) {
            preparers.emplace_back([impl = shared_from_this()] {
                pthread_setname_np(pthread_self(), "kit.net.prepare");
                impl->prepareLoop();
            });
        }
    }
    preparingWake.notify_one();
}

CurlTransport::CurlTransport() : impl_(std::make_shared<Impl>()) {
    initialiseCurlOnce();
    impl_->multi = curl_multi_init();
}

void CurlTransport::shutdown() {
    impl_->synchronousStopping = true;
    std::vector<std::thread> preparers;
    {
        std::lock_guard lock(impl_->preparingMutex);
        impl_->preparersStopping = true;
        impl_->preparing.clear();
        impl_->prepared.clear();
        preparers.swap(impl_->preparers);
    }
    impl_->preparingWake.notify_all();
    for (auto& preparer : preparers) {
        // The last hold on the transport may be let go on a preparing thread:
        // that thread ends by itself, on an Impl it still holds.
        if (preparer.get_id() == std::this_thread::get_id()) {
            preparer.detach();
        } else if (preparer.joinable()) {
            preparer.join();
        }
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    if (impl_->worker.joinable()) impl_->worker.join();
    // Whatever is still in flight is dropped: nobody is left to hear it (and
    // its delivery, which may hold this transport's session, goes with it).
    for (auto& [id, exchange] : impl_->active) {
        curl_multi_remove_handle(impl_->multi, exchange->easy);
        curl_easy_cleanup(exchange->easy);
    }
    impl_->active.clear();
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.clear();
}

bool CurlTransport::stopping() const {
    return impl_->synchronousStopping.load();
}

CurlTransport::~CurlTransport() {
    shutdown();
    for (CURL* easy : impl_->idleHandles) curl_easy_cleanup(easy);
    for (CURL* easy : impl_->synchronousHandles) curl_easy_cleanup(easy);
    curl_multi_cleanup(impl_->multi);
}

void CurlTransport::send(std::uint64_t id, const HttpRequest& request, Reading read, Delivery deliver) {
    auto exchange = std::make_unique<CurlExchange>();
    exchange->id = id;
    exchange->request = request;
    exchange->read = std::move(read);
    exchange->deliver = std::move(deliver);
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->incoming.push_back(std::move(exchange));
        if (!impl_->worker.joinable()) {
            impl_->worker = std::thread([impl = impl_.get()] {
                pthread_setname_np(pthread_self(), "kit.net.curl");
                impl->run();
            });
        }
    }
    curl_multi_wakeup(impl_->multi);
}

void CurlTransport::sendPrepared(std::uint64_t id, Preparation prepare, Reading read, Delivery deliver) {
    auto preparation = std::make_shared<CurlPreparation>();
    preparation->id = id;
    preparation->prepare = std::move(prepare);
    preparation->read = std::move(read);
    preparation->deliver = std::move(deliver);
    impl_->queuePreparation(std::move(preparation));
}

void CurlTransport::cancel(std::uint64_t id) {
    // A prepared request, or a response waiting to be read, is answered with
    // the cancellation at once, whatever its thread is still waiting for.
    Delivery deliver;
    {
        std::lock_guard lock(impl_->preparingMutex);
        if (auto found = impl_->prepared.find(id); found != impl_->prepared.end()) {
            found->second->cancelled = true;
            deliver = std::move(found->second->deliver);
            impl_->prepared.erase(found);
        }
    }
    if (deliver) {
        deliver(HttpResult::failure(Error::cancelled()));
        return;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cancels.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

HttpResult CurlTransport::sendSynchronous(const HttpRequest& request) {
    return impl_->perform(request, nullptr);
}

}  // namespace kit

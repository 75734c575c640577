#include "kit/net/curl_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/http_session.h"
#include "kit/net/json_response_parser.h"
#include "kit/net/multipart.h"
#include "kit/testing/thread_clock.h"

namespace kit {
namespace curl_transport_test {
namespace {

// A server on a free loopback port for the life of one test. "/slow" holds
// its reply until the server goes down (or 2 s pass), so a time-out or a
// cancellation can be seen without waiting for it.
class LoopbackServer {
  public:
    // Connections closed after each reply leave the transport's pool none
    // kept open to the server, which its going down would otherwise wait
    // out (the server's keep-alive time, seconds).
    enum class Connections { Kept, ClosedAfterEachReply };
    explicit LoopbackServer(Connections connections = Connections::Kept) {
        if (connections == Connections::ClosedAfterEachReply) server_.set_keep_alive_max_count(1);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status " + std::string(request.matches[1]),
                                 request.get_param_value("type"));
        });
        server_.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Echo", request.get_header_value("X-Probe"));
            response.set_content(request.get_header_value("Accept"), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(2), [this] { return stopping_; });
            response.set_content("late", "text/plain");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            ++heldArrivals_;
            arrived_.notify_all();
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_ || heldReleased_; });
            response.set_content("2026-12-14 09:30:00", "text/plain");
        });
        server_.Get("/rows", [](const httplib::Request& request, httplib::Response& response) {
            const int count = std::stoi(request.get_param_value("n"));
            std::string body = R"({"error":-1,"list":[)";
            for (int i = 0; i < count; ++i) {
                if (i > 0) body += ',';
                body += R"({"id":)" + std::to_string(i) + R"(,"title":"第)" + std::to_string(i) + R"(期"})";
            }
            response.set_content(body + "]}", "text/plain");
        });
        server_.Get("/seen", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++seen_;
            response.set_content("seen", "text/plain");
        });
        // kBodyBlock bytes a time: "/endless" without a declared length, and
        // holding back its end until the server goes down; "/declared" with
        // a length of kDeclaredBlocks blocks, all sent.
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "image/png", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset < kEndlessBlocks * kBodyBlock)
                        return sink.write(std::string(kBodyBlock, 'p').data(), kBodyBlock);
                    std::unique_lock lock(mutex_);
                    released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
                    sink.done();
                    return true;
                });
        });
        server_.Get("/declared", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kDeclaredBlocks * kBodyBlock, "image/png",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              return sink.write(std::string(kBodyBlock, 'p').data(),
                                                                kBodyBlock);
                                          });
        });
        // kBigBlock bytes a time, counted in sentBytes(): "/forever" without
        // a declared length and without end, until the client goes (or the
        // server does); "/sized?bytes=N" N bytes in all, declared, or
        // without a declared length with "&chunked".
        server_.Get("/forever", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                return sendBlock(sink, kBigBlock);
            });
        });
        server_.Get("/sized", [this](const httplib::Request& request, httplib::Response& response) {
            const std::size_t bytes = std::stoull(request.get_param_value("bytes"));
            if (request.has_param("chunked")) {
                response.set_chunked_content_provider(
                    "text/plain", [this, bytes](std::size_t offset, httplib::DataSink& sink) {
                        if (offset < bytes) return sendBlock(sink, std::min(kBigBlock, bytes - offset));
                        sink.done();
                        return true;
                    });
            } else {
                response.set_content_provider(
                    bytes, "text/plain", [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                        return sendBlock(sink, std::min(kBigBlock, length));
                    });
            }
        });
        // "/moved?to=URL" sends the request on to URL, method and all.
        server_.Get("/moved", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"), 307);
        });
        server_.Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            upload_ = request;
            response.set_content("stored", "text/plain");
        });
        // Without it a reply written in two pieces waits for the client's
        // delayed acknowledgement on a kept connection.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            listenEnded_ = true;
        });
        // A stop before the server runs is lost, and the server would then
        // wait for a connection for good: the test starts once it listens.
        while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    static constexpr std::size_t kBodyBlock = 16 * 1024;
    static constexpr std::size_t kBigBlock = 256 * 1024;
    static constexpr std::size_t kEndlessBlocks = 16;
    static constexpr std::size_t kDeclaredBlocks = 16;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return address() + path; }

    httplib::Request upload() {
        std::lock_guard lock(mutex_);
        return upload_;
    }

    // "/held" answers once released (or after 20 s, so that a fault cannot
    // hang the suite); whether one has arrived and not been answered.
    void releaseHeld() {
        {
            std::lock_guard lock(mutex_);
            heldReleased_ = true;
        }
        released_.notify_all();
    }
    bool waitForHeldArrival() {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(20), [this] { return heldArrivals_ > 0; });
    }
    int seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // The bytes of body "/forever" and "/sized" have written.
    std::size_t sentBytes() const { return sent_; }

  private:
    // Writes `bytes` of body; false (which ends the reply) once the client
    // has gone or the server is going down.
    bool sendBlock(httplib::DataSink& sink, std::size_t bytes) {
        static const std::string block(kBigBlock, 'x');
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
        }
        if (!sink.write(block.data(), bytes)) return false;
        sent_ += bytes;
        return true;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    bool stopping_ = false;
    bool heldReleased_ = false;
    int heldArrivals_ = 0;
    int seen_ = 0;
    std::atomic<std::size_t> sent_{0};
    httplib::Request upload_;
};

// A keep-alive HTTP/1.1 server of the test's own on a free loopback port,
// which sees what httplib keeps to itself: each connection it accepts and
// each one the client closes. Every request is answered "done" on its
// connection and the connection kept, except one of "/drop": that one is read
// whole and its connection closed without a byte of reply, as a server does
// that acted on a request and went down before it answered.
class ConnectionCountingServer {
  public:
    // What arrived: the method, the path, and the connection it came on (1
    // for the first one accepted, and so on).
    struct Arrival {
        std::string method;
        std::string path;
        int connection = 0;
        bool operator==(const Arrival&) const = default;
    };

    ConnectionCountingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* bound = reinterpret_cast<sockaddr*>(&address);
        if (listener_ < 0 || ::bind(listener_, bound, sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, bound, &length) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "the counting server could not listen: " << std::strerror(errno);
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~ConnectionCountingServer() {
        if (thread_.joinable()) {
            const char stop = 's';
            while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
            }
            thread_.join();
        }
        for (const int fd : {listener_, wake_[0], wake_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    ConnectionCountingServer(const ConnectionCountingServer&) = delete;
    ConnectionCountingServer& operator=(const ConnectionCountingServer&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    int accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    int open() {
        std::lock_guard lock(mutex_);
        return open_;
    }
    std::vector<Arrival> arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    // Waits, up to 5 s, until `count` connections are open (a close the
    // client made reaches the server a moment after its reply); whether
    // they are.
    bool waitForOpen(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return open_ == count; });
    }

  private:
    struct Connection {
        int fd = -1;
        int number = 0;
        std::string received;
    };

    void run() {
        std::vector<Connection> connections;
        for (;;) {
            std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& connection : connections) watched.push_back({connection.fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (watched[0].revents != 0) break;
            // From the back, as a connection that ends is taken out.
            for (std::size_t i = connections.size(); i-- > 0;) {
                if (watched[i + 2].revents == 0 || serve(connections[i])) continue;
                ::close(connections[i].fd);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                std::lock_guard lock(mutex_);
                --open_;
                changed_.notify_all();
            }
            if ((watched[1].revents & POLLIN) != 0) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                // Without it a reply waits for the client's delayed
                // acknowledgement on a kept connection.
                const int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                std::lock_guard lock(mutex_);
                connections.push_back({fd, ++accepted_, {}});
                ++open_;
                changed_.notify_all();
            }
        }
        for (const auto& connection : connections) ::close(connection.fd);
    }

    // Reads what arrived on `connection` and answers each request it
    // completes; false once the connection is to be closed.
    bool serve(Connection& connection) {
        char buffer[64 * 1024];
        const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        connection.received.append(buffer, static_cast<std::size_t>(got));
        for (;;) {
            const std::size_t head = connection.received.find("\r\n\r\n");
            if (head == std::string::npos) return true;
            std::string fields = connection.received.substr(0, head);
            std::transform(fields.begin(), fields.end(), fields.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::size_t bodyLength = 0;
            constexpr std::string_view kLength = "\r\ncontent-length:";
            if (const auto at = fields.find(kLength); at != std::string::npos)
                bodyLength = std::stoull(fields.substr(at + kLength.size()));
            const std::size_t end = head + 4 + bodyLength;
            if (connection.received.size() < end) return true;
            const std::string line = connection.received.substr(0, connection.received.find("\r\n"));
            connection.received.erase(0, end);
            const std::size_t space = line.find(' ');
            const std::string target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
            Arrival arrival{line.substr(0, space), target.substr(0, target.find('?')), connection.number};
            {
                std::lock_guard lock(mutex_);
                arrivals_.push_back(arrival);
            }
            if (arrival.path == "/drop") return false;
            static constexpr std::string_view kReply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\ndone";
            if (::send(connection.fd, kReply.data(), kReply.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(kReply.size()))
                return false;
        }
    }

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int accepted_ = 0;
    int open_ = 0;
    std::vector<Arrival> arrivals_;
};

// The ways a request goes out: started (the curl worker), prepared (made and
// sent on a preparing thread, as a signed call is) and synchronously.
enum class Way { Started, Prepared, Synchronous };
constexpr Way kEveryWay[] = {Way::Started, Way::Prepared, Way::Synchronous};

const char* nameOf(Way way) {
    switch (way) {
        case Way::Started:
            return "started";
        case Way::Prepared:
            return "prepared";
        case Way::Synchronous:
            return "synchronous";
    }
    return "";
}

// Sends `request` through `session` the way given and waits (20 s at most)
// for its result.
HttpResult sendAndWait(HttpSession& session, Way way, const HttpRequest& request) {
    if (way == Way::Synchronous) return session.sendSynchronous(request);
    // Shared with the completion, which may outlive a wait that gave up.
    auto result = std::make_shared<std::optional<HttpResult>>();
    const auto done = [result](const std::shared_ptr<DataTask>&, const HttpResult& got) { *result = got; };
    if (way == Way::Started) {
        session.start(request, done);
    } else {
        session.startPrepared(
            HttpRequest::get(request.url),
            [request]() -> std::variant<HttpRequest, Error> { return request; }, done);
    }
    if (!RunLoop::main().runUntil([&] { return result->has_value(); }, 20.0))
        return HttpResult::failure(Error{"test", 0, "no result within 20 s"});
    return **result;
}

HttpRequest change(std::string url) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.body = "amount=100";
    request.ownConnection = true;
    return request;
}

struct Completed {
    int calls = 0;
    std::shared_ptr<DataTask> task;
    HttpResult result;
    std::thread::id thread;
};

// The calling thread's name ("kit.net.prepare").
std::string threadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class CurlTransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::setCurrent(nullptr);
        RunLoop::main().reset();
        session_ = make<HttpSession>(transport_);
        session_->setBaseAddress(server_.address());
    }
    void TearDown() override { RunLoop::main().reset(); }

    static HttpSession::Completion recordInto(Completed& into) {
        return [&into](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
            ++into.calls;
            into.task = task;
            into.result = result;
            into.thread = std::this_thread::get_id();
        };
    }

    std::shared_ptr<DataTask> start(HttpRequest request, Completed& into) {
        return session_->start(std::move(request), recordInto(into));
    }

    // A prepared GET of "/seen" whose preparation first asks "/held"
    // synchronously, as a signature asks the server's clock.
    std::shared_ptr<DataTask> startHeldThenSeen(Completed& into) {
        const std::string held = server_.url("/held");
        auto transport = transport_;
        return session_->startPrepared(
            HttpRequest::get("seen"),
            [held, transport]() -> std::variant<HttpRequest, Error> {
                const HttpResult time = transport->sendSynchronous(HttpRequest::get(held));
                if (!time.ok()) return *time.error;
                return HttpRequest::get("seen?t=" + time.response.body.substr(0, 4));
            },
            [&into](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
                ++into.calls;
                into.task = task;
                into.result = result;
            });
    }

    static bool waitFor(const Completed& completed) {
        return RunLoop::main().runUntil([&] { return completed.calls > 0; }, 2.0);
    }

    LoopbackServer server_;
    std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>();
    std::shared_ptr<HttpSession> session_;
};

TEST_F(CurlTransportTest, ReportsStatusContentTypeAndBodyAsSent) {
    struct Case {
        int status;
        const char* contentType;
        const char* mimeType;
    };
    const Case cases[] = {{200, "text/plain", "text/plain"},
                          {201, "text/plain; charset=utf-8", "text/plain"},
                          {404, "text/html", "text/html"},
                          {500, "application/json", "application/json"}};
    for (const auto& c : cases) {
        const std::string path = "status/" + std::to_string(c.status) +
                                 "?type=" + httplib::detail::encode_query_param(c.contentType);
        Completed completed;
        start(HttpRequest::get(path), completed);
        ASSERT_TRUE(waitFor(completed)) << c.status;
        ASSERT_TRUE(completed.result.ok()) << completed.result.error->message;
        EXPECT_EQ(completed.result.response.status, c.status);
        EXPECT_EQ(completed.result.response.contentType, c.contentType);
        EXPECT_EQ(completed.result.response.mimeType(), c.mimeType);
        EXPECT_EQ(completed.result.response.body, "status " + std::to_string(c.status));
        EXPECT_EQ(completed.task->state(), DataTask::State::Completed);

        const HttpResult synchronous = session_->sendSynchronous(HttpRequest::get(path));
        ASSERT_TRUE(synchronous.ok());
        EXPECT_EQ(synchronous.response.status, c.status);
        EXPECT_EQ(synchronous.response.contentType, c.contentType);
    }
}

TEST_F(CurlTransportTest, SendsTheRequestHeaderFields) {
    session_->defaultHeaders.set("Accept", "application/json");
    HttpRequest request = HttpRequest::get("headers");
    request.headers.set("X-Probe", "one two");
    Completed completed;
    start(request, completed);
    ASSERT_TRUE(waitFor(completed));
    EXPECT_EQ(completed.result.response.body, "application/json");
    EXPECT_EQ(completed.result.response.headers.get("x-echo"), "one two");
}

TEST_F(CurlTransportTest, ASlowReplyTimesOutAfterTheRequestsTimeOut) {
    HttpRequest request = HttpRequest::get("slow");
    request.timeout = 0.3;
    const auto started = std::chrono::steady_clock::now();
    Completed completed;
    start(request, completed);
    ASSERT_TRUE(waitFor(completed));
    ASSERT_FALSE(completed.result.ok());
    EXPECT_EQ(completed.result.error->code, Error::TimedOut);
    EXPECT_EQ(completed.result.error->domain, Error::kNetDomain);

    const HttpResult synchronous = session_->sendSynchronous(request);
    ASSERT_FALSE(synchronous.ok());
    EXPECT_EQ(synchronous.error->code, Error::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
}

TEST_F(CurlTransportTest, CancelCompletesOnceWithTheCancellationError) {
    Completed completed;
    auto task = start(HttpRequest::get("slow"), completed);
    task->cancel();
    EXPECT_EQ(task->state(), DataTask::State::Cancelled);
    ASSERT_TRUE(waitFor(completed));
    ASSERT_FALSE(completed.result.ok());
    EXPECT_TRUE(completed.result.error->isCancellation());
    EXPECT_EQ(completed.result.error->code, Error::Cancelled);

    // A request after the cancelled one still goes through, and the cancelled
    // task never reports a second time.
    Completed next;
    start(HttpRequest::get("status/200?type=text/plain"), next);
    ASSERT_TRUE(waitFor(next));
    EXPECT_TRUE(next.result.ok());
    EXPECT_EQ(completed.calls, 1);
}

// A preparation that waits on a slow server holds a thread of the
// transport's, not the caller's: the main loop goes on turning meanwhile, and
// the request made goes out once it is ready.
TEST_F(CurlTransportTest, APreparedSendWaitsOnItsOwnThreadNotTheMainLoop) {
    Completed completed;
    const auto task = startHeldThenSeen(completed);
    ASSERT_TRUE(server_.waitForHeldArrival());
    bool turned = false;
    RunLoop::main().post([&] { turned = true; });
    // A main loop that waited for the slow reply would turn only once the
    // server gave up holding it (20 s), with the reply in.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return turned; }, 2.0));
    EXPECT_EQ(completed.calls, 0) << "the main loop waited for the slow reply";
    EXPECT_EQ(server_.seen(), 0);

    server_.releaseHeld();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return completed.calls > 0; }, 20.0));
    ASSERT_TRUE(completed.result.ok()) << completed.result.error->message;
    EXPECT_EQ(completed.result.response.body, "seen");
    EXPECT_EQ(server_.seen(), 1);
    EXPECT_EQ(task->state(), DataTask::State::Completed);
}

// Cancelled while its preparation waits: it completes once, cancelled, and
// what the preparation made never goes out; a refused preparation sends
// nothing and fails with its error.
TEST_F(CurlTransportTest, APreparedSendCancelledOrRefusedInItsPreparationSendsNothing) {
    Completed cancelled;
    const auto task = startHeldThenSeen(cancelled);
    ASSERT_TRUE(server_.waitForHeldArrival());
    task->cancel();
    server_.releaseHeld();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return cancelled.calls > 0; }, 20.0));
    ASSERT_FALSE(cancelled.result.ok());
    EXPECT_TRUE(cancelled.result.error->isCancellation());

    Completed refused;
    session_->startPrepared(
        HttpRequest::get("seen"),
        []() -> std::variant<HttpRequest, Error> {
            return Error{"test.refusal", 3, "not signed"};
        },
        [&refused](const std::shared_ptr<DataTask>&, const HttpResult& result) {
            ++refused.calls;
            refused.result = result;
        });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return refused.calls > 0; }, 20.0));
    ASSERT_FALSE(refused.result.ok());
    EXPECT_EQ(refused.result.error->domain, "test.refusal");

    // A plain send after both flushes the worker: still nothing was seen.
    Completed after;
    start(HttpRequest::get("status/200?type=text/plain"), after);
    ASSERT_TRUE(waitFor(after));
    EXPECT_EQ(server_.seen(), 0);
    EXPECT_EQ(cancelled.calls, 1);
}

// A response is read on a preparing thread of the transport's, never on the
// worker whose loop every transfer shares nor on the main loop; the
// completion, on the main loop, gets what was read. A failure is not read.
TEST_F(CurlTransportTest, AResponseIsReadOnAPreparingThreadAndItsCompletionGetsIt) {
    const int rows = 100000 / testing::kInstrumentedSlowdown;
    const auto parse = JsonResponseParser().reading();
    std::mutex mutex;
    std::vector<std::string> readOn;
    const HttpSession::Reading read = [&](const HttpResponse& response) {
        {
            std::lock_guard lock(mutex);
            readOn.push_back(threadName());
        }
        return parse(response);
    };
    Completed plain;
    Completed prepared;
    Completed refused;
    session_->start(HttpRequest::get("rows?n=" + std::to_string(rows)), read, recordInto(plain));
    session_->startPrepared(
        HttpRequest::get("rows"),
        []() -> std::variant<HttpRequest, Error> { return HttpRequest::get("rows?n=3"); }, read,
        recordInto(prepared));
    session_->start(HttpRequest::get("http://127.0.0.1:1/"), read, recordInto(refused));
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return plain.calls + prepared.calls + refused.calls == 3; }, 20.0));

    const struct {
        const char* name;
        const Completed& completed;
        std::size_t rows;
    } cases[] = {{"plain", plain, static_cast<std::size_t>(rows)}, {"prepared", prepared, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.completed.thread, std::this_thread::get_id());
        const auto* reply = c.completed.result.readAs<JsonResponseParser::Reply>();
        ASSERT_NE(reply, nullptr);
        ASSERT_TRUE(std::holds_alternative<Json>(*reply));
        EXPECT_EQ(std::get<Json>(*reply)["list"].size(), c.rows);
    }
    ASSERT_TRUE(refused.result.error);
    EXPECT_FALSE(refused.result.read.has_value());
    std::lock_guard lock(mutex);
    EXPECT_EQ(readOn, (std::vector<std::string>{"kit.net.prepare", "kit.net.prepare"}));
}

// Cancelled while its reply is on its way, a request is never read and its
// completion hears the cancellation only.
TEST_F(CurlTransportTest, ACancelledRequestIsNeverRead) {
    std::atomic<int> reads{0};
    const HttpSession::Reading read = [&reads](const HttpResponse&) -> std::any { return ++reads; };
    Completed plain;
    Completed prepared;
    const auto plainTask = session_->start(HttpRequest::get("slow"), read, recordInto(plain));
    const auto preparedTask = session_->startPrepared(
        HttpRequest::get("slow"),
        []() -> std::variant<HttpRequest, Error> { return HttpRequest::get("slow"); }, read,
        recordInto(prepared));
    plainTask->cancel();
    preparedTask->cancel();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return plain.calls + prepared.calls == 2; }, 20.0));
    for (const Completed* completed : {&plain, &prepared}) {
        ASSERT_TRUE(completed->result.error);
        EXPECT_TRUE(completed->result.error->isCancellation());
        EXPECT_FALSE(completed->result.read.has_value());
    }
    EXPECT_EQ(reads, 0);
}

// Shutting down does not wait for a preparation's slow reply: it returns
// well before the server would answer it (20 s), and, its threads joined,
// leaves nothing to deliver.
TEST_F(CurlTransportTest, ShutdownAbortsAPreparationWaitingOnASlowServer) {
    Completed completed;
    startHeldThenSeen(completed);
    ASSERT_TRUE(server_.waitForHeldArrival());
    const auto started = std::chrono::steady_clock::now();
    transport_->shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "shutdown waited for the slow reply";
    EXPECT_FALSE(RunLoop::main().runUntil([&] { return completed.calls > 0; }, 0));
    EXPECT_EQ(server_.seen(), 0);
}

// A program takes its run loop down at exit: after shutdown nothing is
// delivered any more, not a request in flight nor one sent afterwards.
TEST_F(CurlTransportTest, AfterShutdownNothingIsDeliveredAndNothingIsSent) {
    Completed inFlight;
    start(HttpRequest::get("slow"), inFlight);
    transport_->shutdown();
    Completed later;
    start(HttpRequest::get("status/200?type=text/plain"), later);
    // Its threads joined, what was posted before is all there is to deliver.
    EXPECT_FALSE(RunLoop::main().runUntil([&] { return inFlight.calls + later.calls > 0; }, 0));
    transport_->shutdown();  // a second time is harmless
}

TEST_F(CurlTransportTest, SeveralRequestsInFlightEachCompleteOnce) {
    constexpr int kCount = 6;
    Completed completed[kCount];
    for (int i = 0; i < kCount; ++i) {
        start(HttpRequest::get("status/" + std::to_string(200 + i) + "?type=text/plain"), completed[i]);
    }
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            return std::all_of(std::begin(completed), std::end(completed),
                               [](auto& c) { return c.calls > 0; });
        },
        2.0));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(completed[i].calls, 1);
        EXPECT_EQ(completed[i].result.response.status, 200 + i);
    }
}

TEST_F(CurlTransportTest, AMultipartUploadArrivesAsFormData) {
    const std::string photo("\x89PNG\r\n\x1a\n\0\x01--boundary-like--\r\n", 24);
    MultipartFormData form;
    form.addField("userId", "42");
    form.addField("note", "照片 & more");
    form.addFile("photo", "head.png", "image/png", photo);
    Completed completed;
    start(form.request("upload"), completed);
    ASSERT_TRUE(waitFor(completed));
    ASSERT_TRUE(completed.result.ok());
    EXPECT_EQ(completed.result.response.body, "stored");

    const httplib::Request received = server_.upload();
    EXPECT_EQ(received.method, "POST");
    EXPECT_TRUE(received.is_multipart_form_data());
    ASSERT_TRUE(received.has_file("photo"));
    const auto file = received.get_file_value("photo");
    EXPECT_EQ(file.filename, "head.png");
    EXPECT_EQ(file.content_type, "image/png");
    EXPECT_EQ(file.content, photo);
    EXPECT_EQ(received.get_file_value("userId").content, "42");
    EXPECT_EQ(received.get_file_value("note").content, "照片 & more");
}

TEST_F(CurlTransportTest, ARefusedConnectionFailsWithItsOwnCode) {
    // Port 1 on loopback has nothing listening.
    const HttpResult synchronous = session_->sendSynchronous(HttpRequest::get("http://127.0.0.1:1/"));
    ASSERT_FALSE(synchronous.ok());
    EXPECT_EQ(synchronous.error->code, Error::CannotConnectToHost);

    Completed completed;
    start(HttpRequest::get("http://127.0.0.1:1/"), completed);
    ASSERT_TRUE(waitFor(completed));
    ASSERT_FALSE(completed.result.ok());
    EXPECT_EQ(completed.result.error->code, Error::CannotConnectToHost);
}

// A body past the request's maximum is given up while it arrives: an endless
// one fails though the server never ends it, one declared too long fails
// before it is read. At the maximum, or under the default one, the body is whole.
TEST_F(CurlTransportTest, ABodyPastTheRequestsMaximumFailsWhileItArrives) {
    constexpr std::size_t kMaximum = 4 * LoopbackServer::kBodyBlock;
    const struct {
        const char* path;
        std::optional<std::size_t> maximum;  // none: the request's own
        std::optional<std::size_t> bytes;    // none: it fails
    } cases[] = {{"endless", kMaximum, std::nullopt},
                 {"declared", kMaximum, std::nullopt},
                 {"declared", LoopbackServer::kDeclaredBlocks * LoopbackServer::kBodyBlock,
                  LoopbackServer::kDeclaredBlocks * LoopbackServer::kBodyBlock},
                 {"declared", std::nullopt, LoopbackServer::kDeclaredBlocks * LoopbackServer::kBodyBlock}};
    for (const auto& c : cases) {
        const std::string name = std::string(c.path) + ", maximum " +
                                 (c.maximum ? std::to_string(*c.maximum) : std::string("the default"));
        HttpRequest request = HttpRequest::get(c.path);
        if (c.maximum) request.maximumBodySize = *c.maximum;
        // Longer than waitFor() waits: only the maximum ends the endless body in time.
        request.timeout = 10;
        Completed completed;
        start(request, completed);
        ASSERT_TRUE(waitFor(completed)) << name;
        const HttpResult synchronous = session_->sendSynchronous(request);
        for (const HttpResult* result : {&std::as_const(completed.result), &synchronous}) {
            if (c.bytes) {
                ASSERT_TRUE(result->ok()) << name << ": " << result->error->message;
                EXPECT_EQ(result->response.body.size(), *c.bytes) << name;
            } else {
                ASSERT_FALSE(result->ok()) << name;
                EXPECT_EQ(result->error->code, Error::DataLengthExceedsMaximum)
                    << name << ": " << result->error->message;
                EXPECT_EQ(result->error->domain, Error::kNetDomain) << name;
            }
        }
    }
}

// The most a TCP socket's buffer of `kind` ("tcp_rmem", "tcp_wmem") grows to on
// this machine: the last of the kernel's three numbers.
std::size_t largestSocketBuffer(const std::string& kind) {
    std::ifstream file("/proc/sys/net/ipv4/" + kind);
    std::size_t least = 0;
    std::size_t usual = 0;
    std::size_t most = 0;
    if (!(file >> least >> usual >> most)) return 32 * 1024 * 1024;
    return most;
}

// A request that sets no maximum of its own has the default one, whichever
// way it goes out: a reply without end, or one far past it, declared or not, is
// given up as it passes it and fails the request with bodyTooLarge, long
// before the request's time-out, and the client took no more of it than the
// maximum (and what the sockets between held), so no more is ever held; a
// reply of exactly the maximum arrives whole.
TEST_F(CurlTransportTest, EveryReplyIsHeldToTheDefaultMaximumWhicheverWayItGoesOut) {
    constexpr std::size_t kMaximum = HttpRequest::kDefaultMaximumBodySize;
    const std::string atTheMaximum = std::to_string(kMaximum);
    // What the sockets between may hold besides: the receiving socket's
    // buffer and the sending one's, at the most the kernel lets them grow to
    // (on loopback the receiver's alone grows to 32 MB on some machines).
    const std::size_t inFlight = largestSocketBuffer("tcp_rmem") + largestSocketBuffer("tcp_wmem");
    // A reply past the maximum and all the sockets can hold, by a margin: one
    // taken whole shows.
    const std::string past = std::to_string(kMaximum + inFlight + 16 * 1024 * 1024);
    const struct {
        const char* name;
        std::string path;
        bool fails;
    } cases[] = {
        {"endless", "forever", true},
        {"past the maximum, declared", "sized?bytes=" + past, true},
        {"past the maximum, undeclared", "sized?chunked&bytes=" + past, true},
        {"the maximum, declared", "sized?bytes=" + atTheMaximum, false},
        {"the maximum, undeclared", "sized?chunked&bytes=" + atTheMaximum, false},
    };
    for (const auto& c : cases) {
        for (const Way way : kEveryWay) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(way));
            HttpRequest request = HttpRequest::get(c.path);
            ASSERT_EQ(request.maximumBodySize, kMaximum);
            const std::size_t sentBefore = server_.sentBytes();
            const auto started = std::chrono::steady_clock::now();
            const HttpResult result = sendAndWait(*session_, way, request);
            if (c.fails) {
                ASSERT_FALSE(result.ok());
                EXPECT_EQ(*result.error, Error::bodyTooLarge()) << result.error->message;
                // Its time-out is a minute: only the maximum ends it this soon.
                EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
                // The client stopped taking it at the maximum: a reply taken
                // whole, or an endless one, would pass this.
                EXPECT_LT(server_.sentBytes() - sentBefore, kMaximum + inFlight);
            } else {
                ASSERT_TRUE(result.ok()) << result.error->message;
                EXPECT_EQ(result.response.body.size(), kMaximum);
            }
        }
    }
}

// Reads keep their connection and take the one kept, whichever way they go
// out: five of them open one connection between them.
TEST_F(CurlTransportTest, ReadsKeepAndReuseOneConnectionWhicheverWayTheyGoOut) {
    for (const Way way : kEveryWay) {
        SCOPED_TRACE(nameOf(way));
        ConnectionCountingServer server;
        auto transport = std::make_shared<CurlTransport>();
        auto session = make<HttpSession>(transport);
        session->setBaseAddress(server.address());
        for (int i = 0; i < 5; ++i) {
            const HttpResult result = sendAndWait(*session, way, HttpRequest::get("read"));
            ASSERT_TRUE(result.ok()) << result.error->message;
            EXPECT_EQ(result.response.body, "done");
        }
        EXPECT_EQ(server.accepted(), 1);
        EXPECT_EQ(server.open(), 1);
        EXPECT_EQ(server.arrivals().size(), 5u);
    }
}

// A change goes out on a connection of its own, though a kept one is idle,
// and closes it after its reply: nothing is left kept of it, and the reads
// around it go on using theirs.
TEST_F(CurlTransportTest, AChangeGoesOutOnAConnectionOfItsOwnAndLeavesNoneKept) {
    using Arrival = ConnectionCountingServer::Arrival;
    for (const Way way : kEveryWay) {
        SCOPED_TRACE(nameOf(way));
        ConnectionCountingServer server;
        auto transport = std::make_shared<CurlTransport>();
        auto session = make<HttpSession>(transport);
        session->setBaseAddress(server.address());
        const auto send = [&](const HttpRequest& request) {
            const HttpResult result = sendAndWait(*session, way, request);
            ASSERT_TRUE(result.ok()) << result.error->message;
            EXPECT_EQ(result.response.body, "done");
        };
        send(HttpRequest::get("read"));
        ASSERT_EQ(server.open(), 1);
        send(change("settle"));
        EXPECT_EQ(server.accepted(), 2);
        EXPECT_TRUE(server.waitForOpen(1)) << server.open() << " open: the change's connection was kept";
        send(HttpRequest::get("read"));
        send(change("settle"));
        EXPECT_TRUE(server.waitForOpen(1)) << server.open() << " open: the change's connection was kept";
        send(HttpRequest::get("read"));
        EXPECT_EQ(server.accepted(), 3);
        EXPECT_EQ(server.arrivals(), (std::vector<Arrival>{{"GET", "/read", 1},
                                                           {"POST", "/settle", 2},
                                                           {"GET", "/read", 1},
                                                           {"POST", "/settle", 3},
                                                           {"GET", "/read", 1}}));
    }
}

// What the connection of its own is for: a server that reads a request on a
// kept connection and closes it without a word has libcurl send the request
// again by itself, on a new connection, so a change there would be made
// twice. A change, on a fresh connection, reaches the server once and fails
// as the connection lost.
TEST_F(CurlTransportTest, AChangeWhoseConnectionTheServerClosesReachesItOnce) {
    for (const Way way : kEveryWay) {
        for (const bool ownConnection : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(way)) + (ownConnection ? ", a change" : ", a read"));
            ConnectionCountingServer server;
            auto transport = std::make_shared<CurlTransport>();
            auto session = make<HttpSession>(transport);
            session->setBaseAddress(server.address());
            ASSERT_TRUE(sendAndWait(*session, way, HttpRequest::get("read")).ok());
            HttpRequest request = change("drop");
            request.ownConnection = ownConnection;
            const HttpResult result = sendAndWait(*session, way, request);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error->code, Error::NetworkConnectionLost) << result.error->message;
            const auto arrivals = server.arrivals();
            const auto drops = std::count_if(arrivals.begin(), arrivals.end(),
                                             [](const auto& arrival) { return arrival.path == "/drop"; });
            EXPECT_EQ(drops, ownConnection ? 1 : 2);
        }
    }
}

// The rule a request carries is what the transport is told: none to follow,
// or, once the request is https, https only, so that what was asked for over
// TLS never comes back in the clear (an https server is out of a loopback
// test's reach, so the rule is checked here and its following below).
TEST(HttpRequestRedirects, AnHttpsRequestMayBeSentOnOnlyOverHttps) {
    using Schemes = std::vector<std::string_view>;
    const struct {
        Redirects redirects;
        const char* url;
        Schemes schemes;
    } cases[] = {
        {Redirects::FollowNone, "https://server.example/app/services", {}},
        {Redirects::FollowNone, "http://127.0.0.1:8780/app/services", {}},
        {Redirects::FollowWithinHttps, "https://cdn.example/a.png", {"https"}},
        {Redirects::FollowWithinHttps, "HTTPS://cdn.example/a.png", {"https"}},
        {Redirects::FollowWithinHttps, "http://127.0.0.1:8780/a.png", {"http", "https"}},
    };
    for (const auto& c : cases) {
        HttpRequest request = HttpRequest::get(c.url);
        request.redirects = c.redirects;
        EXPECT_EQ(request.redirectSchemes(), c.schemes) << c.url;
    }
    EXPECT_EQ(HttpRequest::get("https://server.example/").redirects, Redirects::FollowNone);
}

// A request that follows no redirect gets the redirect itself as its reply,
// and the host it names hears nothing, whichever way the request is sent (a
// signed call is a prepared one); a picture's request goes on.
TEST_F(CurlTransportTest, ARedirectIsFollowedOnlyWhenTheRequestAsks) {
    LoopbackServer elsewhere(LoopbackServer::Connections::ClosedAfterEachReply);
    const std::string target = elsewhere.url("/seen?name=demo&pwd=secret");
    const std::string moved = "moved?to=" + httplib::detail::encode_query_param(target);
    for (const Redirects redirects : {Redirects::FollowNone, Redirects::FollowWithinHttps}) {
        const bool follows = redirects != Redirects::FollowNone;
        HttpRequest request = HttpRequest::get(moved);
        request.redirects = redirects;

        Completed plain;
        start(request, plain);
        Completed prepared;
        session_->startPrepared(
            HttpRequest::get("moved"), [request]() -> std::variant<HttpRequest, Error> { return request; },
            recordInto(prepared));
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return plain.calls + prepared.calls == 2; }, 20.0));
        const HttpResult synchronous = session_->sendSynchronous(request);

        const struct {
            const char* way;
            const HttpResult& result;
        } ways[] = {{"plain", plain.result}, {"prepared", prepared.result}, {"synchronous", synchronous}};
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.way) + (follows ? ", following" : ", following none"));
            ASSERT_TRUE(way.result.ok()) << way.result.error->message;
            if (follows) {
                EXPECT_EQ(way.result.response.status, 200);
                EXPECT_EQ(way.result.response.body, "seen");
            } else {
                EXPECT_EQ(way.result.response.status, 307);
                EXPECT_EQ(way.result.response.headers.get("Location"), target);
            }
        }
        EXPECT_EQ(elsewhere.seen(), follows ? 3 : 0);
    }
}

// A request held to safe addresses follows a redirect to this machine and
// refuses one to plain http anywhere else before it is followed: the request
// fails naming the address, and its host hears nothing. (A name under
// "localhost" is not taken as this machine, though curl connects it to
// loopback, which lets the refused host be one that would answer.)
TEST_F(CurlTransportTest, ARedirectOffTheSafeAddressesIsRefusedBeforeItIsFollowed) {
    LoopbackServer elsewhere(LoopbackServer::Connections::ClosedAfterEachReply);
    const std::string port = elsewhere.address().substr(elsewhere.address().rfind(':') + 1);
    const struct {
        const char* what;
        std::string to;
        bool follows;
    } cases[] = {
        {"to this machine", elsewhere.url("/seen"), true},
        {"to this machine by name", "http://localhost:" + port + "/seen", true},
        {"to plain http on another host", "http://pictures.localhost:" + port + "/seen", false},
        {"to another host behind a user part", "http://127.0.0.1@pictures.localhost:" + port + "/seen",
         false},
        {"to plain http far off", "http://pictures.example/seen", false},
    };
    int heard = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request = HttpRequest::get("moved?to=" + httplib::detail::encode_query_param(c.to));
        request.redirects = Redirects::FollowToSafeAddresses;
        Completed done;
        start(request, done);
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.calls == 1; }, 20.0));
        if (c.follows) {
            ASSERT_TRUE(done.result.ok()) << done.result.error->message;
            EXPECT_EQ(done.result.response.body, "seen");
            ++heard;
        } else {
            ASSERT_FALSE(done.result.ok());
            EXPECT_NE(done.result.error->message.find(c.to), std::string::npos) << done.result.error->message;
        }
        EXPECT_EQ(elsewhere.seen(), heard);
    }
}

// An address naming no scheme is not guessed into plain http: the loopback
// server, which speaks nothing but plain http, never hears it.
TEST_F(CurlTransportTest, AnAddressWithoutASchemeIsNeverFetchedInTheClear) {
    LoopbackServer elsewhere(LoopbackServer::Connections::ClosedAfterEachReply);
    const std::string bare = elsewhere.address().substr(std::string("http://").size()) + "/seen";
    const HttpResult result = transport_->sendSynchronous(HttpRequest::get(bare));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(elsewhere.seen(), 0);
}

}  // namespace
}  // namespace curl_transport_test
}  // namespace kit

#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "data_files.h"
#include "demo_account.h"
#include "demo_images.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "reply_control.h"

namespace standin {

// What a server is made from.
struct StandInConfig {
    std::filesystem::path dataDirectory = DataFiles::defaultDirectory();
    KeySettings keys;
    // Pictures to serve under /images/ before the generated ones.
    std::optional<std::filesystem::path> imagesDirectory;
    // The end-to-end journeys' bad network (ReplyControl); off for a person.
    bool replyControl = false;
    // The captchas' seed; a fresh random one when unset.
    std::optional<std::uint64_t> captchaSeed;
    // The recharge and withdrawal records listed oldest first.
    bool recordsOldestFirst = false;
    // Where the client reaches the server ("http://HOST:PORT"), for replies
    // that name the server's own pages, until bind() learns where it listens
    // (a server answering in process, never bound, keeps this one).
    std::string ownAddress;
};

// The stand-in for the platform's server, for running the client on a desktop.
// It answers the server's clock ("/getDateTime"), signed service requests
// ("/app/services", checked the way the platform's server checks them and
// answered through the operation registry) and the pictures the replies name
// ("/images/…"). It listens on loopback addresses only. Configured so, it also
// takes the end-to-end journeys' orders for a bad network (ReplyControl).
class StandInServer {
  public:
    // Workers serving connections. A worker stays with a kept-alive connection
    // until it goes idle for the keep-alive time (5 s), and the client opens
    // one connection per picture it loads at once: with fewer workers than
    // that, a new request waits out other connections' idle time.
    static constexpr std::size_t kWorkers = 64;

    // Reads and checks the data and draws the pictures; throws
    // std::runtime_error when the data is broken.
    explicit StandInServer(const StandInConfig& config);
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    static bool isLoopbackHost(const std::string& host);

    // Binds to `host` and `port` (0: any free port) and answers the port bound,
    // or -1 when it could not bind. Throws std::invalid_argument for a host
    // that is not a loopback address.
    int bind(const std::string& host, int port);
    // Serves until stop() (from any thread); false when it could not serve.
    bool listen();
    // Whether listen() is serving (a stop() before that is lost).
    bool isListening() const { return http_.is_running(); }
    void stop();

    // One line per request: "GET /app/services OPT=122 → 200 error \"-1\"".
    void logRequestsTo(std::ostream& log);

    OperationRegistry& operations() { return operations_; }
    // The reply to a service request whose query (after the "?") is `rawQuery`.
    nlohmann::json answerService(std::string_view rawQuery);

  private:
    void route();

    KeySettings keys_;
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
    DemoImages images_;
    std::optional<std::filesystem::path> imagesDirectory_;
    // Only when the configuration asks for it.
    std::unique_ptr<ReplyControl> control_;
    // Operations run one at a time, so handlers can change the account freely.
    std::mutex operationMutex_;
    std::mutex logMutex_;
    httplib::Server http_;
    socket_t listeningSocket_ = INVALID_SOCKET;
    // "http://HOST:PORT" once bound (StandInConfig::ownAddress before), for
    // replies that name the server's own pages.
    std::string ownAddress_;
};

}  // namespace standin

#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "data_files.h"
#include "key_settings.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/curl_transport.h"
#include "kit/net/http_transport.h"
#include "kit/net/parameters.h"
#include "kit/net/reachability.h"
#include "kit/testing/environment.h"
#include "net/corvane_general_rest_gateway.h"
#include "stand_in_server.h"

namespace standin::testing {

// One reply as it came over the wire.
struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON
};

// A stand-in server on a free loopback port for the life of one test, with
// the shipped data and the client's own settings file, and the client's
// signing set up to reach it: its base address points at the server and the
// client runs on the real clock and real sockets.
class StandInTestCase : public ::testing::Test {
  protected:
    // Runs the main loop (the client's replies arrive on it) until `done`,
    // for at most ten seconds of real time: the server answers on its thread.
    static bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (kit::RunLoop::main().runUntil(done, 0.02)) return true;
        }
        return done();
    }
    // `replyControl`: the bad network the journeys ask for, on request.
    explicit StandInTestCase(bool replyControl = false) {
        config_.keys = KeySettings::load(KeySettings::defaultFile());
        config_.replyControl = replyControl;
        server_ = std::make_unique<StandInServer>(config_);
        port_ = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->listen(); });
        while (!server_->isListening()) std::this_thread::yield();

        kit::Clock::setCurrent(nullptr);
        kit::RunLoop::main().reset();
        previousTransport_ = kit::HttpTransport::setShared(nullptr);
        kit::Reachability::setNetworkAvailable(true);
        kit::Bundle::main().overrideSetting("serverBaseAddress", address());
        kit::Sandbox::setRoot(sandbox_);
        kit::UserDefaults::standard().reload();
    }

    ~StandInTestCase() override {
        // The client's transport goes first: the connections it keeps open
        // would hold the server's workers until they time out. A reply still
        // on its way would be posted after the loop is reset and keep the
        // transport, held by its delivery, to the end of the process: the
        // worker stops before the loop lets go of what is posted.
        if (const auto curl = std::dynamic_pointer_cast<kit::CurlTransport>(
                kit::HttpTransport::setShared(previousTransport_))) {
            curl->shutdown();
        }
        kit::RunLoop::main().reset();
        kit::Bundle::main().clearOverrides();
        server_->stop();
        thread_.join();
        // As a test of kit's environment leaves it: the next test sets its own.
        std::error_code error;
        std::filesystem::remove_all(sandbox_, error);
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const KeySettings& keys() const { return config_.keys; }

    // A GET of `target` (path and query, sent as they are).
    Answer get(const std::string& target) {
        httplib::Client client("127.0.0.1", port_);
        const httplib::Result result = client.Get(target.c_str());
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.contentType = result->get_header_value("Content-Type");
        answer.body = result->body;
        answer.json = nlohmann::json::parse(answer.body, nullptr, false);
        return answer;
    }

    // The signed address the client makes for these parameters, made by the
    // client's own gateway (which also asks this server for its time).
    std::string signedTarget(kit::Parameters parameters) {
        const std::optional<std::string> address = mw::CorvaneGeneralRestGateway::buildUrl(
            "app/services", kit::Bundle::main().setting("signingKey"), parameters);
        EXPECT_TRUE(address.has_value());
        return "/" + address.value_or("");
    }

    // A POST of `target` with a form body.
    httplib::Result post(const std::string& target, const std::string& body = "") {
        httplib::Client client("127.0.0.1", port_);
        return client.Post(target.c_str(), body, "application/x-www-form-urlencoded");
    }

    // Sends the parameters signed as the client signs them.
    Answer call(kit::Parameters parameters) { return get(signedTarget(std::move(parameters))); }

    StandInServer& server() { return *server_; }

  private:
    // The client's files (its ledger of changes out, its settings) in a
    // folder of this test's own: never in the home folder of whoever runs
    // the suite, where runs side by side would share them.
    std::filesystem::path sandbox_ = kit::testing::makeTemporaryFolder("mw-stand-in-client");
    StandInConfig config_;
    std::unique_ptr<StandInServer> server_;
    int port_ = -1;
    std::thread thread_;
    std::shared_ptr<kit::HttpTransport> previousTransport_;
};

}  // namespace standin::testing

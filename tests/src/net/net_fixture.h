#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/signing_clock.h"

namespace mw::testing {

// The ways a request's reply is lost after it may have reached the server:
// a time-out, and the connection failing after the server acted.
struct LostReply {
    const char* how;
    kit::Error error;
};
inline const std::vector<LostReply>& lostReplies() {
    static const std::vector<LostReply> ways = {
        {"timed out", kit::Error::timedOut()},
        {"connection lost after the server acted",
         kit::Error::net(kit::Error::NetworkConnectionLost, "The network connection was lost.")},
    };
    return ways;
}

// Writes down every report, in order, with what came with it.
class RecordingDelegate : public HTTPClientDelegate {
  public:
    struct Report {
        std::string kind;
        std::shared_ptr<kit::DataTask> task;
        kit::Json reply;
        std::optional<kit::Error> error;
    };
    std::vector<Report> reports;
    // How each change ended, as the ledger told it, with its task.
    std::vector<std::pair<ChangeOutcome, std::shared_ptr<kit::DataTask>>> outcomes;
    // Whether the screen says an outcome itself (else the ledger does).
    std::function<bool(const ChangeOutcome&)> saysOutcome;
    // Run after a success is written down, with the client reporting it.
    std::function<void(NetWorkClient&)> onSuccess;
    // Run after a failure is written down.
    std::function<void()> onFailure;

    void startRequest() override { reports.push_back({"start", nullptr, {}, {}}); }
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override {
        reports.push_back({"success", task, reply, {}});
        if (onSuccess) onSuccess(client);
    }
    void httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override {
        reports.push_back({"failure", task, {}, error});
        if (onFailure) onFailure();
    }
    void httpResponseSuccess(NetWorkClient&, const kit::Json& reply) override {
        reports.push_back({"captchaSuccess", nullptr, reply, {}});
    }
    void httpResponseFailure(NetWorkClient&, const kit::Error& error) override {
        reports.push_back({"captchaFailure", nullptr, {}, error});
    }
    void networkError() override { reports.push_back({"networkError", nullptr, {}, {}}); }
    bool changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override {
        outcomes.emplace_back(outcome, task);
        return saysOutcome && saysOutcome(outcome);
    }
    // Whether the last outcome told is `kind`, in `words`.
    bool lastOutcomeIs(ChangeOutcome::Kind kind, const std::string& words) const {
        return !outcomes.empty() && outcomes.back().first.kind == kind &&
               outcomes.back().first.words == words;
    }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& report : reports) out.push_back(report.kind);
        return out;
    }
};

// A manual clock, a scripted transport, the network on and the server at a
// known address.
class NetTestCase : public kit::testing::TestCase {
  protected:
    static constexpr const char* kBase = "http://server.test";

    NetTestCase() {
        kit::Bundle::main().overrideSetting("serverBaseAddress", kBase);
        kit::Reachability::setNetworkAvailable(true);
    }
    ~NetTestCase() override { kit::Reachability::setNetworkAvailable(true); }

    std::shared_ptr<NetWorkClient> makeClient() {
        auto client = kit::make<NetWorkClient>();
        client->delegate = delegate;
        return client;
    }

    // Answers the server-time fetch of every signing with `time`.
    void serveTime(const std::string& body) {
        transport->setSynchronousResponder([body](const kit::testing::SentRequest& request) {
            return request.path == "/getDateTime"
                       ? std::optional(kit::testing::ScriptedTransport::reply(200, "text/plain", body))
                       : std::nullopt;
        });
    }

    // Answers the server-time fetch with the device's clock as it stands at
    // each fetch: a server whose clock agrees with the phone's.
    void serveTimeOfTheDevice() {
        transport->setSynchronousResponder([](const kit::testing::SentRequest& request) {
            if (request.path != "/getDateTime") return std::optional<kit::HttpResult>();
            const std::string now =
                kit::formatDate(kit::Clock::current().now(), "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
            return std::optional(
                kit::testing::ScriptedTransport::reply(200, "text/plain", R"({"time":")" + now + "\"}"));
        });
    }

    // The server's clock moves on from `from` to `to` (both in its shape), and
    // the device's with it, as they do on a phone whose clock is right.
    void moveClocks(const std::string& from, const std::string& to) {
        serveTime(R"({"time":")" + to + "\"}");
        advance(serverTimeSeconds(to).value_or(0) - serverTimeSeconds(from).value_or(0));
    }

    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

}  // namespace mw::testing

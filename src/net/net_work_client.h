#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/data_task.h"
#include "kit/net/http_session.h"
#include "kit/net/json_response_parser.h"
#include "kit/net/parameters.h"
#include "net/change_ledger.h"
#include "net/http_client_delegate.h"
#include "net/server_settings.h"
#include "net/signing_clock.h"

namespace mw {

struct ChangeKind;

// The request client each screen owns. Every business operation is one signed
// GET of the service path; the JSON object that answers it goes back to the
// delegate on the main loop. One client may have several requests in flight;
// each reports on its own, and a request in flight keeps its client alive.
class NetWorkClient : public kit::HttpSession {
  public:
    // A list longer than any page a server sends: a reply holding one reads
    // as malformed (kit::Error::CannotParseResponse), as one nested too deep
    // does, rather than become that many rows on the main loop.
    static constexpr std::size_t kMaxListLength = 10000;

    // The host the reachability probe asks about.
    static constexpr const char* kReachabilityHost = "www.example.com";

    void init();

    // Receives the reports; a report to a delegate that is gone is dropped.
    std::weak_ptr<HTTPClientDelegate> delegate;
    // The latest task requestGet() started; never cleared.
    std::shared_ptr<kit::DataTask> dataTask;
    // Service replies: "text/plain", status 200-299, a JSON body.
    kit::JsonResponseParser responseParser;

    // Probes the network and sends `parameters` signed: the server's time "_t"
    // and the signature are added on the transport's side (the caller's
    // parameters are left as they are), so that the main loop never waits for
    // the server's clock.
    //
    // This is the way to send: the tag (the kind of request, read back from
    // the task in the delegate's reports) goes in the same call, so a reply is
    // always read by the request that produced it, and an offline send, which
    // starts no task, leaves nothing to dereference:
    //
    //     client()->requestGet(kServicePath, parameters, kRequestList);
    //
    // Returns the task it started, already tagged; nullptr when nothing was
    // sent for want of network (networkError was reported). Parameters the
    // gateway refuses to sign are not sent either: the returned task then
    // fails on the main loop with the gateway's error.
    std::shared_ptr<kit::DataTask> requestGet(const std::string& path, kit::Parameters& parameters,
                                              kit::DataTask::Tag tag = {});
    std::shared_ptr<kit::DataTask> requestGet(const std::string& path, kit::Parameters&& parameters,
                                              kit::DataTask::Tag tag = {});

    // The picture captcha: signed like requestGet() but sent through a client
    // of its own, reported with the task-less reports and not kept in dataTask.
    void requestGetPhotoCode(const std::string& path, kit::Parameters& parameters);
    void requestGetPhotoCode(const std::string& path, kit::Parameters&& parameters);

    // Called while a reply is reported to the delegate (httpResponseSuccess):
    // once the report is over, that reply is written to `file` as a list's
    // cache (kit::writeArchive) off the main loop, so a list of megabytes is
    // never encoded on it. Called at any other time, it writes nothing.
    void keepReplyAs(std::filesystem::path file);

    bool isNetworkEnabled() const;
    // Cancels dataTask, which then reports the cancellation error as a failure;
    // a change a RequestGate holds is not cancelled.
    void cancel();
    // The server's time from a plain GET, or nullopt.
    std::optional<std::string> getSysTime();

    // The server's time the request being reported was signed with (seconds
    // since 1970); nothing outside a report, or where the signature's time is
    // not known or was not the server's.
    std::optional<double> signedAt() const {
        if (!reportingSignedAt_ || !reportingSignedAt_->fromServer) return std::nullopt;
        return reportingSignedAt_->seconds;
    }
    // The clock the request being reported was signed with, whoever's it was.
    std::optional<SigningClock> signingClock() const { return reportingSignedAt_; }

  private:
    // requestGet(), or the send the person confirmed of the change `waiting`
    // held for them.
    std::shared_ptr<kit::DataTask> send(const std::string& path, const kit::Parameters& parameters,
                                        kit::DataTask::Tag tag, std::shared_ptr<kit::DataTask> waiting);
    // Ends a change that waited for the person and does not go.
    void withhold(const std::shared_ptr<kit::DataTask>& task);
    // `change`: the ledger's entry of the change the request carried, of
    // `kind` (0 and nullptr for a read).
    void reportService(const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result,
                       std::uint64_t change = 0, const ChangeKind* kind = nullptr,
                       std::optional<SigningClock> signedAt = std::nullopt);
    // What the screen hears of a request that ended, once the ledger has
    // heard what it must of a change: the reply, then the change's outcome.
    struct ScreenReport {
        std::shared_ptr<kit::DataTask> task;
        kit::HttpResult result;
        std::optional<SigningClock> signedAt;
        std::uint64_t change = 0;
        const ChangeKind* kind = nullptr;
        std::optional<ChangeOutcome> answer;
        // The reply was lost or never left: the ledger says what the screen
        // does not.
        bool toTell = false;
        ChangeLedger::Loss loss;
    };
    void reportToScreen(const ScreenReport& report);
    // A screen the lock covers hears nothing until the lock ends for its
    // owner; ended for anyone else, the ledger alone tells of its change.
    static void reportDropped(const ScreenReport& report);
    void reportToDelegate(const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result,
                          std::optional<SigningClock> signedAt);

    // The reply being reported to the delegate, and the files it is to be
    // kept in; both empty outside a report.
    std::shared_ptr<const kit::Json> reporting_;
    std::vector<std::filesystem::path> keepAs_;
    std::optional<SigningClock> reportingSignedAt_;
};

}  // namespace mw

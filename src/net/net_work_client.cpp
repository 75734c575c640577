#include "net/net_work_client.h"

#include <any>
#include <mutex>
#include <utility>
#include <variant>

#include "kit/foundation/archive.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/reachability.h"
#include "kit/ui/screen_lock.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/change_recorder.h"
#include "net/corvane_general_rest_gateway.h"
#include "net/reply.h"
#include "net/request_gate.h"
#include "net/server_settings.h"
#include "net/signing_clock.h"

namespace mw {

namespace {

using ParsedReply = kit::JsonResponseParser::Reply;
// Shared, so that a reply kept as a cache outlives its report without a copy.
using SharedReply = std::shared_ptr<const ParsedReply>;

// Whether a list in `json` is longer than NetWorkClient::kMaxListLength. The
// reader bounds the nesting, so the recursion is bounded too.
bool holdsOverlongList(const kit::Json& json) {
    if (json.is_array() && json.size() > NetWorkClient::kMaxListLength) return true;
    if (!json.is_array() && !json.is_object()) return false;
    for (const auto& item : json) {
        if (holdsOverlongList(item)) return true;
    }
    return false;
}

// The response of a request that arrived, read as the JSON object every reply is.
ParsedReply readReply(const kit::HttpResponse& response, const kit::JsonResponseParser& parser) {
    auto parsed = parser.parse(response);
    const auto* json = std::get_if<kit::Json>(&parsed);
    if (json == nullptr) return parsed;
    if (!json->is_object()) {
        return kit::Error::response(kit::Error::CannotParseResponse, "The reply is not a JSON object");
    }
    if (holdsOverlongList(*json)) {
        return kit::Error::response(kit::Error::CannotParseResponse, "The reply holds a list past any page");
    }
    return parsed;
}

// readReply() as the request's reading step: a reply of megabytes is parsed on
// the transport's side, and the main loop only hands the result on.
kit::HttpTransport::Reading replyReading(const kit::JsonResponseParser& parser) {
    return [parser](const kit::HttpResponse& response) -> std::any {
        return SharedReply(std::make_shared<const ParsedReply>(readReply(response, parser)));
    };
}

// Hands a request's outcome to `success` or `failure`: the transport's error,
// or the reply as its reading step read it (shared: a big reply is neither
// parsed nor copied on the main loop).
template <class Success, class Failure>
void reportReply(const kit::HttpResult& result, const Success& success, const Failure& failure) {
    if (!result.ok()) return failure(*result.error);
    const SharedReply* reply = result.readAs<SharedReply>();
    if (reply == nullptr || *reply == nullptr) {
        return failure(kit::Error::response(kit::Error::CannotParseResponse, "The reply was not read"));
    }
    if (const auto* json = std::get_if<kit::Json>(reply->get())) {
        return success(*json, std::shared_ptr<const kit::Json>(*reply, json));
    }
    failure(std::get<kit::Error>(**reply));
}

kit::Error refusalOf(const kit::Parameters& parameters, const std::string& key) {
    return CorvaneGeneralRestGateway::refusal(parameters, key)
        .value_or(kit::Error{CorvaneGeneralRestGateway::kErrorDomain, 0, "the request could not be signed"});
}

// The time a request was signed with ("_t"), written on the transport's side
// as it signs and read on the main loop once the request has ended (or been
// cancelled while it signs).
class SigningTime {
  public:
    void set(const SigningClock& clock) {
        const std::lock_guard lock(mutex_);
        clock_ = clock;
    }
    // Nothing before the signature.
    std::optional<SigningClock> clock() const {
        const std::lock_guard lock(mutex_);
        return clock_;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<SigningClock> clock_;
};

// The clock "_t" was signed with: the server's time where it gave one in its
// shape, else the device's, which stampTime wrote in the same shape.
SigningClock clockOf(const std::string& stamp, bool fromServer) {
    const double device = kit::Clock::current().now();
    return {serverTimeSeconds(stamp).value_or(device), fromServer, device};
}

// Whether a reply is the service's answer: it carries the envelope's "error"
// as one value. Any other object (an empty one, a gateway's own JSON) says
// nothing of what the service did.
bool isServiceAnswer(const kit::Json& json) {
    return replyText(kit::Value(json)["error"]).has_value();
}

// The signed GET of `path`, made on the transport's side: the server's clock
// is asked for there, synchronously as the signature needs it, so that a slow
// server holds that thread and never the main loop. `prefix` goes before the
// signed address (the captcha's absolute address).
// A change the ledger keeps is written down here too, before the clock is
// asked for and again once signed, so that the disk never holds the main
// loop and nothing goes that is not written down (`recorder`).
kit::HttpTransport::Preparation signedGet(const std::string& prefix, const std::string& path,
                                          const std::string& key, const kit::Parameters& parameters,
                                          CorvaneGeneralRestGateway::TimeSource source, double timeout,
                                          std::shared_ptr<SigningTime> signedAt = nullptr,
                                          bool change = false,
                                          std::shared_ptr<ChangeRecorder> recorder = nullptr) {
    return
        [prefix, path, key, parameters, source = std::move(source), timeout, signedAt = std::move(signedAt),
         change, recorder = std::move(recorder)]() -> std::variant<kit::HttpRequest, kit::Error> {
            if (recorder && !recorder->entered()) return ChangeRecorder::unwritten();
            kit::Parameters signing = parameters;
            bool timeFromServer = false;
            const std::optional<std::string> address =
                CorvaneGeneralRestGateway::buildUrl(path, key, signing, source, &timeFromServer);
            if (!address) return refusalOf(parameters, key);
            // A program ending meanwhile (its stop also ends the time fetch,
            // so the device's clock stood in) sends nothing: written down as
            // sent, the change would be asked about at every launch after.
            const auto sending = source.transport.lock();
            if (!sending || sending->stopping())
                return kit::Error::net(kit::Error::CannotConnectToHost, "not sent: the program is ending");
            const SigningClock clock = clockOf(signing["_t"], timeFromServer);
            if (signedAt) signedAt->set(clock);
            if (recorder && !recorder->leaving(clock)) return ChangeRecorder::unwritten();
            kit::HttpRequest request = kit::HttpRequest::get(prefix + *address);
            request.timeout = timeout;
            // A change is never sent twice by the transport on a kept connection
            // the server had closed.
            request.ownConnection = change;
            return request;
        };
}

// Offline, nothing is sent, but the signature is made all the same, with its
// ask for the server's clock, as it always came before the network probe.
void signWithoutSending(kit::HttpTransport& transport, kit::HttpTransport::Preparation sign) {
    transport.sendPrepared(
        kit::DataTask::nextIdentifier(),
        [sign = std::move(sign)]() -> std::variant<kit::HttpRequest, kit::Error> {
            sign();
            return kit::Error::net(kit::Error::NotConnectedToInternet, "not sent: no network");
        },
        nullptr, [](const kit::HttpResult&) {});
}

}  // namespace

void NetWorkClient::init() {
    setBaseAddress(serverBaseAddress());
    responseParser.acceptableContentTypes = {"text/plain"};
    responseParser.minimumStatus = 200;
    responseParser.maximumStatus = 299;
}

bool NetWorkClient::isNetworkEnabled() const {
    const kit::Reachability probe(kReachabilityHost);
    const std::optional<unsigned> flags = probe.flags();
    if (!flags) return false;
    return (*flags & kit::Reachability::TransientConnection) != 0 ||
           ((*flags & kit::Reachability::Reachable) != 0 &&
            (*flags & kit::Reachability::ConnectionRequired) == 0);
}

std::shared_ptr<kit::DataTask> NetWorkClient::requestGet(const std::string& path, kit::Parameters& parameters,
                                                         kit::DataTask::Tag tag) {
    return send(path, parameters, std::move(tag), nullptr);
}

std::shared_ptr<kit::DataTask> NetWorkClient::send(const std::string& path, const kit::Parameters& parameters,
                                                   kit::DataTask::Tag tag,
                                                   std::shared_ptr<kit::DataTask> waiting) {
    const std::string key = signingKey();
    auto self = sharedAs<NetWorkClient>();
    auto report = [self](const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result) {
        self->reportService(task, result);
    };
    // A confirmed change that cannot go after all ends as never sent: its
    // gate opens, and the reason has been said.
    const auto notGoing = [this, &waiting] {
        if (waiting) withhold(waiting);
        return nullptr;
    };
    if (CorvaneGeneralRestGateway::refusal(parameters, key)) {
        if (waiting) return notGoing();
        // The refusal reports on the main loop, after the tag is on the task.
        auto refused = fail(kit::HttpRequest::get(path), refusalOf(parameters, key), report);
        refused->tag = std::move(tag);
        return refused;
    }
    const auto operation = parameters.find("OPT");
    const ChangeKind* change =
        path == kServicePath && operation != parameters.end() ? changeKindOf(operation->second) : nullptr;
    auto signedAt = std::make_shared<SigningTime>();
    if (!isNetworkEnabled()) {
        signWithoutSending(*transport(),
                           signedGet("", path, key, parameters, {serverBaseAddress(), transport()}, timeout,
                                     signedAt, change != nullptr));
        if (auto listener = delegate.lock()) listener->networkError();
        return notGoing();
    }
    // A change is one task from the tap to its outcome, made before the
    // ledger is asked: where the person must first confirm it, the screen's
    // gate holds the task that waits for them, and the send they confirm is
    // that task (whether or not the screen is still there: the person asked
    // for it, and its outcome is then told in words that stay). The
    // question holds the client while it stands.
    std::shared_ptr<kit::DataTask> task = change ? waiting : nullptr;
    if (change && !task) {
        task = pending(kit::HttpRequest::get(path));
        task->tag = tag;
        // The screen leaving does not give it up: it is the ledger's.
        ChangeLedger::shared().carriedBy(0, task->identifier());
    }
    if (change) {
        auto again = [self, path, parameters, tag, task] { self->send(path, parameters, tag, task); };
        auto declined = [self, task] { self->withhold(task); };
        switch (ChangeLedger::shared().admit(*change, parameters, again, declined)) {
            case ChangeLedger::Admission::Go:
                break;
            case ChangeLedger::Admission::Asked:
                dataTask = task;
                return task;
            case ChangeLedger::Admission::Refused:
                // Handed out only once the person was asked: a first tap
                // refused is nothing sent, as ever.
                if (waiting) {
                    withhold(task);
                } else {
                    endUnsent(task, ChangeRecorder::withheld());
                }
                return nullptr;
        }
    }
    // Written down before it goes: a kill while it is out leaves it unknown.
    const std::uint64_t entry = change && change->ending == ChangeKind::Ending::ReadBack
                                    ? ChangeLedger::shared().enter(*change, parameters)
                                    : 0;
    auto sign = signedGet("", path, key, parameters, {serverBaseAddress(), transport()}, timeout, signedAt,
                          change != nullptr, ChangeLedger::shared().recorderFor(entry));
    auto reportSigned = [self, entry, change, signedAt](const std::shared_ptr<kit::DataTask>& sent,
                                                        const kit::HttpResult& result) {
        self->reportService(sent, result, entry, change, signedAt->clock());
    };
    if (auto listener = delegate.lock()) listener->startRequest();
    if (task) {
        startPrepared(task, std::move(sign), replyReading(responseParser), reportSigned);
        dataTask = task;
    } else {
        dataTask = startPrepared(kit::HttpRequest::get(path), std::move(sign), replyReading(responseParser),
                                 reportSigned);
        dataTask->tag = std::move(tag);
    }
    if (change) ChangeLedger::shared().carriedBy(entry, dataTask->identifier());
    if (entry != 0) {
        // How it ends once its reply is lost is told to the screen by the
        // task, which the screen may have let go of by then.
        ChangeLedger::shared().heardBy(entry, [weak = std::weak_ptr<NetWorkClient>(self),
                                               held = dataTask](const ChangeOutcome& outcome) {
            using Heard = ChangeLedger::Heard;
            const auto client = weak.lock();
            const auto listener = client ? client->delegate.lock() : nullptr;
            if (!listener) return Heard::Gone;
            return listener->changeEnded(*client, held, outcome) ? Heard::Spoke : Heard::Silent;
        });
    }
    return dataTask;
}

std::shared_ptr<kit::DataTask> NetWorkClient::requestGet(const std::string& path,
                                                         kit::Parameters&& parameters,
                                                         kit::DataTask::Tag tag) {
    return requestGet(path, parameters, std::move(tag));
}

void NetWorkClient::withhold(const std::shared_ptr<kit::DataTask>& task) {
    // The task ends as one that never left (its gate opens, and nothing is
    // read back); its screen hears it as a cancellation: the person's own
    // doing, or a reason already said, and nothing more to show.
    endUnsent(task, ChangeRecorder::withheld());
    // On a turn of its own: the screen may be in the middle of the tap.
    kit::RunLoop::main().post([self = sharedAs<NetWorkClient>(), task] {
        self->reportToDelegate(task, kit::HttpResult::failure(kit::Error::cancelled()), std::nullopt);
    });
}

void NetWorkClient::reportService(const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result,
                                  std::uint64_t change, const ChangeKind* kind,
                                  std::optional<SigningClock> signedAt) {
    ChangeLedger::Loss loss;
    bool lost = false;
    std::optional<ChangeOutcome> answer;
    std::optional<kit::HttpResult> unanswered;
    if (kind) {
        // The ledger hears first, whether or not the screen is still there to.
        auto& ledger = ChangeLedger::shared();
        if (signedAt) ledger.signedAt(change, *signedAt);
        const auto loseReply = [&](const kit::Error& error) {
            // What never left (no host, no connection, not written down) is
            // no change made.
            loss.unwritten = error.domain == ChangeRecorder::kErrorDomain;
            loss.neverLeft = error.isBeforeSending() || loss.unwritten;
            loss.cancelled = error.isCancellation();
            lost = mayHaveReachedServer(error) && !loss.neverLeft;
            if (lost) {
                ledger.lost(change, task ? task->identifier() : 0);
            } else {
                ledger.answered(change);
            }
        };
        reportReply(
            result,
            [&](const kit::Json& json, const auto&) {
                // Only a change kept in the ledger waits for the service's
                // own answer; a harmless one's screen reads what came.
                if (change == 0 || isServiceAnswer(json)) {
                    const kit::Value value(json);
                    ledger.answered(change, isSuccess(value));
                    answer = ChangeOutcome{
                        isSuccess(value) ? ChangeOutcome::Kind::Accepted : ChangeOutcome::Kind::Refused,
                        replyMessage(value)};
                    return;
                }
                // A 2xx object without the service's envelope is no answer:
                // the screen hears it as a reply it could not read.
                const kit::Error error = kit::Error::response(kit::Error::CannotParseResponse,
                                                              "The reply is not the service's answer");
                unanswered.emplace();
                unanswered->response = result.response;
                unanswered->error = error;
                loseReply(error);
            },
            loseReply);
    }
    ScreenReport report{task,   unanswered ? *unanswered : result, signedAt, change, kind,
                        answer, kind && (lost || loss.neverLeft),  loss};
    const auto listener = std::dynamic_pointer_cast<kit::Object>(delegate.lock());
    if (listener && kit::ScreenLock::shared().covers(*listener)) {
        // Heard under the lock, a reply would drive a screen nobody may see
        // or use: its next request would go, its words show over the lock.
        kit::ScreenLock::shared().holdForOwner(
            [self = sharedAs<NetWorkClient>(), report] { self->reportToScreen(report); },
            [report] { reportDropped(report); });
        return;
    }
    reportToScreen(report);
}

void NetWorkClient::reportToScreen(const ScreenReport& report) {
    reportToDelegate(report.task, report.result, report.signedAt);
    if (!report.kind) return;
    const auto listener = delegate.lock();
    if (report.answer) {
        // The screen had the reply itself; the outcome only names it.
        if (listener) listener->changeEnded(*this, report.task, *report.answer);
        return;
    }
    if (!report.toTell) return;
    // The screen answers whether it said it; the ledger says what it did not.
    ChangeLedger::Hearer screen;
    if (listener) {
        screen = [this, &listener, &report](const ChangeOutcome& outcome) {
            return listener->changeEnded(*this, report.task, outcome) ? ChangeLedger::Heard::Spoke
                                                                      : ChangeLedger::Heard::Silent;
        };
    }
    ChangeLedger::shared().tellLost(*report.kind, report.change, report.loss, screen);
}

void NetWorkClient::reportDropped(const ScreenReport& report) {
    // As for a screen that is gone: the ledger keeps it to tell its person.
    if (report.toTell) ChangeLedger::shared().tellLost(*report.kind, report.change, report.loss, {});
}

void NetWorkClient::reportToDelegate(const std::shared_ptr<kit::DataTask>& task,
                                     const kit::HttpResult& result, std::optional<SigningClock> signedAt) {
    auto listener = delegate.lock();
    if (!listener) return;
    const auto outerSignedAt = std::exchange(reportingSignedAt_, signedAt);
    reportReply(
        result,
        [&](const kit::Json& json, std::shared_ptr<const kit::Json> shared) {
            auto outerReport = std::exchange(reporting_, std::move(shared));
            auto outerKeeps = std::exchange(keepAs_, {});
            listener->httpResponseSuccess(*this, task, json);
            // The report is over: what the delegate asked kept goes to the
            // background lane with the reply it shares.
            for (auto& file : keepAs_) {
                kit::RunLoop::main().dispatchGlobal(
                    [reply = reporting_, file = std::move(file)] { kit::writeArchive(*reply, file); });
            }
            reporting_ = std::move(outerReport);
            keepAs_ = std::move(outerKeeps);
        },
        [&](const kit::Error& error) { listener->httpResponseFailure(*this, task, error); });
    reportingSignedAt_ = outerSignedAt;
}

void NetWorkClient::keepReplyAs(std::filesystem::path file) {
    if (reporting_) keepAs_.push_back(std::move(file));
}

void NetWorkClient::requestGetPhotoCode(const std::string& path, kit::Parameters& parameters) {
    const std::string key = signingKey();
    auto self = sharedAs<NetWorkClient>();
    if (CorvaneGeneralRestGateway::refusal(parameters, key)) {
        kit::RunLoop::main().post([self, error = refusalOf(parameters, key)] {
            if (auto listener = self->delegate.lock()) listener->httpResponseFailure(*self, error);
        });
        return;
    }
    const std::string base = serverBaseAddress();
    auto sign = signedGet(base + "/", path, key, parameters, {base, transport()}, timeout);
    if (!isNetworkEnabled()) {
        signWithoutSending(*transport(), std::move(sign));
        if (auto listener = delegate.lock()) listener->networkError();
        return;
    }
    if (auto listener = delegate.lock()) listener->startRequest();

    auto session = kit::make<kit::HttpSession>(transport());
    session->defaultHeaders.set("Accept", "application/json");
    session->defaultHeaders.set("Content-Type", "application/json;charset=utf-8");
    kit::JsonResponseParser parser;
    parser.acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/html",
                                     "image/jpeg",       "image/png", "text/plain"};
    session->startPrepared(
        kit::HttpRequest::get(base + "/" + path), std::move(sign), replyReading(parser),
        [self](const std::shared_ptr<kit::DataTask>&, const kit::HttpResult& result) {
            auto listener = self->delegate.lock();
            if (!listener) return;
            reportReply(
                result,
                [&](const kit::Json& json, const auto&) { listener->httpResponseSuccess(*self, json); },
                [&](const kit::Error& error) { listener->httpResponseFailure(*self, error); });
        });
}

void NetWorkClient::requestGetPhotoCode(const std::string& path, kit::Parameters&& parameters) {
    requestGetPhotoCode(path, parameters);
}

void NetWorkClient::cancel() {
    // A change that is out goes on, whoever sent it (a gate's, or the send a
    // confirmation made): its screen is only being covered or left, and the
    // server may act on it whether or not the reply is heard; cancelled
    // while it is being signed it would be written down as sent and never go.
    if (!dataTask || RequestGate::holdsChange(dataTask)) return;
    if (ChangeLedger::shared().carried(dataTask->identifier())) return;
    dataTask->cancel();
}

std::optional<std::string> NetWorkClient::getSysTime() {
    kit::HttpRequest request = kit::HttpRequest::get(serverBaseAddress() + "/" + kServerTimePath);
    request.maximumBodySize = CorvaneGeneralRestGateway::kServerTimeMaximumBytes;
    const kit::HttpResult result = sendSynchronous(request);
    kit::JsonResponseParser parser;
    parser.acceptableContentTypes = {"application/json", "text/json", "text/javascript",
                                     "text/html",        "image/jpg", "image/png"};
    if (!result.ok()) return std::nullopt;
    const ParsedReply reply = readReply(result.response, parser);
    const auto* json = std::get_if<kit::Json>(&reply);
    if (json == nullptr) return std::nullopt;
    const kit::Value time = kit::Value(*json)["time"];
    if (!time.isString()) return std::nullopt;
    return time.json()->get<std::string>();
}

}  // namespace mw

#include "net/net_work_client.h"

#include <variant>

#include "common/request_gate.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/reachability.h"
#include "net/corvane_general_rest_gateway.h"
#include "net/server_settings.h"

namespace mw {

namespace {

// The reply of a request that arrived, read as the JSON object every reply is.
std::variant<kit::Json, kit::Error> readReply(const kit::HttpResult& result,
                                              const kit::JsonResponseParser& parser) {
    if (!result.ok()) return *result.error;
    auto parsed = parser.parse(result.response);
    if (auto* json = std::get_if<kit::Json>(&parsed); json != nullptr && !json->is_object()) {
        return kit::Error::response(kit::Error::CannotParseResponse, "The reply is not a JSON object");
    }
    return parsed;
}

kit::Error refusalOf(const kit::Parameters& parameters, const std::string& key) {
    return CorvaneGeneralRestGateway::refusal(parameters, key)
        .value_or(kit::Error{CorvaneGeneralRestGateway::kErrorDomain, 0, "the request could not be signed"});
}

// The signed GET of `path`, made on the transport's side: the server's clock
// is asked for there, synchronously as the signature needs it, so that a slow
// server holds that thread and never the main loop. `prefix` goes before the
// signed address (the captcha's absolute address).
kit::HttpTransport::Preparation signedGet(const std::string& prefix, const std::string& path,
                                          const std::string& key, const kit::Parameters& parameters,
                                          CorvaneGeneralRestGateway::TimeSource source, double timeout) {
    return [prefix, path, key, parameters, source = std::move(source),
            timeout]() -> std::variant<kit::HttpRequest, kit::Error> {
        kit::Parameters signing = parameters;
        const std::optional<std::string> address =
            CorvaneGeneralRestGateway::buildUrl(path, key, signing, source);
        if (!address) return refusalOf(parameters, key);
        kit::HttpRequest request = kit::HttpRequest::get(prefix + *address);
        request.timeout = timeout;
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
    const std::string key = signingKey();
    auto self = sharedAs<NetWorkClient>();
    auto report = [self](const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result) {
        self->reportService(task, result);
    };
    if (CorvaneGeneralRestGateway::refusal(parameters, key)) {
        // The refusal reports on the main loop, after the tag is on the task.
        auto refused = fail(kit::HttpRequest::get(path), refusalOf(parameters, key), report);
        refused->tag = std::move(tag);
        return refused;
    }
    auto sign = signedGet("", path, key, parameters, {serverBaseAddress(), transport()}, timeout);
    if (!isNetworkEnabled()) {
        signWithoutSending(*transport(), std::move(sign));
        if (auto listener = delegate.lock()) listener->networkError();
        return nullptr;
    }
    if (auto listener = delegate.lock()) listener->startRequest();
    dataTask = startPrepared(kit::HttpRequest::get(path), std::move(sign), report);
    dataTask->tag = std::move(tag);
    return dataTask;
}

std::shared_ptr<kit::DataTask> NetWorkClient::requestGet(const std::string& path, kit::Parameters&& parameters,
                                                         kit::DataTask::Tag tag) {
    return requestGet(path, parameters, std::move(tag));
}

void NetWorkClient::reportService(const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result) {
    auto reply = readReply(result, responseParser);
    auto listener = delegate.lock();
    if (!listener) return;
    if (auto* json = std::get_if<kit::Json>(&reply)) {
        listener->httpResponseSuccess(*this, task, *json);
    } else {
        listener->httpResponseFailure(*this, task, std::get<kit::Error>(reply));
    }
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
        kit::HttpRequest::get(base + "/" + path), std::move(sign),
        [self, parser](const std::shared_ptr<kit::DataTask>&, const kit::HttpResult& result) {
            auto reply = readReply(result, parser);
            auto listener = self->delegate.lock();
            if (!listener) return;
            if (auto* json = std::get_if<kit::Json>(&reply)) {
                listener->httpResponseSuccess(*self, *json);
            } else {
                listener->httpResponseFailure(*self, std::get<kit::Error>(reply));
            }
        });
}

void NetWorkClient::requestGetPhotoCode(const std::string& path, kit::Parameters&& parameters) {
    requestGetPhotoCode(path, parameters);
}

void NetWorkClient::cancel() {
    // A change that is out goes on: its screen is only being covered, and the
    // server may act on it whether or not the reply is heard.
    if (dataTask && !RequestGate::holdsChange(dataTask)) dataTask->cancel();
}

std::optional<std::string> NetWorkClient::getSysTime() {
    kit::HttpRequest request = kit::HttpRequest::get(serverBaseAddress() + "/" + kServerTimePath);
    const kit::HttpResult result = sendSynchronous(request);
    kit::JsonResponseParser parser;
    parser.acceptableContentTypes = {"application/json", "text/json", "text/javascript",
                                     "text/html",        "image/jpg", "image/png"};
    auto reply = readReply(result, parser);
    const auto* json = std::get_if<kit::Json>(&reply);
    if (json == nullptr) return std::nullopt;
    const kit::Value time = kit::Value(*json)["time"];
    if (!time.isString()) return std::nullopt;
    return time.json()->get<std::string>();
}

}  // namespace mw

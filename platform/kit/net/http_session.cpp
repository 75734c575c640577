/*
 * Turns requests into tasks, hands them to the transport and brings the answers back to the main
 * loop. A request first gets its address resolved and the default fields filled in; its task is
 * then made, and the transport receives the task's identifier and a delivery that posts the
 * completion to the loop. A request prepared on the transport's side goes through the same filling
 * in there, from copies taken at the start. A task that fails without being sent is also completed
 * by a post, while a synchronous send makes no task.
 */
#include "kit/net/http_session.h"

#include "kit/foundation/blocking_call.h"
#include "kit/foundation/run_loop.h"

namespace kit {

namespace {
bool hasScheme(std::string_view address) {
    const auto colon = address.find("://");
    return colon != std::string_view::npos && address.find_first_of("/?#") > colon;
}

std::string resolveAgainst(const std::string& base, std::string_view address) {
    if (hasScheme(address) || base.empty()) return std::string(address);
    if (address.starts_with('/')) {
        // From the root of the base address's host.
        const auto hostStart = base.find("://");
        const auto pathStart = base.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
        return base.substr(0, pathStart) + std::string(address);
    }
    // The base address counts as a folder, whether or not it ends with "/".
    std::string resolved = base;
    if (!resolved.ends_with('/')) resolved += '/';
    resolved += address;
    return resolved;
}

HttpRequest withDefaults(HttpRequest request, const std::string& base, const HttpHeaders& defaults) {
    request.url = resolveAgainst(base, request.url);
    for (const auto& [name, value] : defaults.fields()) {
        // The check sees the fields added by earlier rounds too, so of a default name that is
        // repeated only the first field goes out.
        if (!request.headers.has(name)) request.headers.add(name, value);
    }
    return request;
}
}  // namespace

HttpSession::HttpSession() : HttpSession(HttpTransport::shared()) {}

HttpSession::HttpSession(std::shared_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

std::string HttpSession::resolve(std::string_view address) const {
    return resolveAgainst(baseAddress_, address);
}

HttpRequest HttpSession::prepared(HttpRequest request) const {
    return withDefaults(std::move(request), baseAddress_, defaultHeaders);
}

HttpTransport::Delivery HttpSession::deliveryFor(const std::shared_ptr<DataTask>& task, Completion done) {
    // The delivery holds the task, its completion and this session until the
    // transport has answered, so nothing in flight is lost.
    return [task, done = std::move(done), self = sharedAs<HttpSession>()](HttpResult result) mutable {
        // The transport may deliver on any thread, so the task is completed from the loop. The
        // captures are moved out here, which makes a delivery good for one call only.
        RunLoop::main().post(
            [task, done = std::move(done), self = std::move(self), result = std::move(result)]() mutable {
                task->complete(std::move(result), done);
            });
    };
}

std::shared_ptr<DataTask> HttpSession::start(HttpRequest request, Completion done) {
    return start(std::move(request), nullptr, std::move(done));
}

std::shared_ptr<DataTask> HttpSession::start(HttpRequest request, Reading read, Completion done) {
    request = prepared(std::move(request));
    // The task must exist before the send, as its answer may arrive on another thread before
    // send() has returned.
    auto task = make<DataTask>(DataTask::nextIdentifier(), request, transport_);
    transport_->send(task->identifier(), task->request(), std::move(read),
                     deliveryFor(task, std::move(done)));
    return task;
}

std::shared_ptr<DataTask> HttpSession::startPrepared(HttpRequest placeholder,
                                                     HttpTransport::Preparation prepare, Completion done) {
    return startPrepared(std::move(placeholder), std::move(prepare), nullptr, std::move(done));
}

std::shared_ptr<DataTask> HttpSession::startPrepared(HttpRequest placeholder,
                                                     HttpTransport::Preparation prepare, Reading read,
                                                     Completion done) {
    auto task = pending(std::move(placeholder));
    startPrepared(task, std::move(prepare), std::move(read), std::move(done));
    return task;
}

std::shared_ptr<DataTask> HttpSession::pending(HttpRequest placeholder) {
    // The placeholder is resolved and filled in as well, so the task shows a full address while it
    // waits. Nothing reaches the transport yet.
    return make<DataTask>(DataTask::nextIdentifier(), prepared(std::move(placeholder)), transport_);
}

void HttpSession::startPrepared(const std::shared_ptr<DataTask>& task, HttpTransport::Preparation prepare,
                                Reading read, Completion done) {
    // Given up unsent: nothing goes, and there is nothing more to report.
    if (task->isFinished()) return;
    // Cancelled while it waited: nothing goes, and it reports the cancellation.
    if (task->state() == DataTask::State::Cancelled) {
        // Goes through the ordinary delivery, so the completion is posted to the loop like that of
        // a sent task.
        deliveryFor(task, std::move(done))(HttpResult::failure(Error::cancelled()));
        return;
    }
    // The preparation runs off the main loop: it gets copies of what the
    // session holds, never the session.
    auto made = [prepare = std::move(prepare), base = baseAddress_,
                 defaults = defaultHeaders]() -> std::variant<HttpRequest, Error> {
        auto result = prepare();
        // Only a request is filled in; an error passes through as it is and fails the send.
        if (auto* request = std::get_if<HttpRequest>(&result))
            return withDefaults(std::move(*request), base, defaults);
        return result;
    };
    transport_->sendPrepared(task->identifier(), std::move(made), std::move(read),
                             deliveryFor(task, std::move(done)));
}

void HttpSession::endUnsent(const std::shared_ptr<DataTask>& task, Error error) {
    // Completed directly, without a post, and with a completion that does nothing, so no one hears
    // of it.
    task->complete(HttpResult::failure(std::move(error)),
                   [](const std::shared_ptr<DataTask>&, const HttpResult&) {});
}

std::shared_ptr<DataTask> HttpSession::get(std::string_view address, Completion done) {
    HttpRequest request = HttpRequest::get(std::string(address));
    // The session's time-out is applied here alone; requests given to start() keep the one they
    // carry.
    request.timeout = timeout;
    return start(std::move(request), std::move(done));
}

std::shared_ptr<DataTask> HttpSession::fail(HttpRequest request, Error error, Completion done) {
    request = prepared(std::move(request));
    // The empty weak pointer leaves the task without a transport, since no transport ever learns
    // its identifier.
    auto task =
        make<DataTask>(DataTask::nextIdentifier(), std::move(request), std::weak_ptr<HttpTransport>());
    RunLoop::main().post(
        [task, done = std::move(done), error = std::move(error), self = sharedAs<HttpSession>()] {
            task->complete(HttpResult::failure(error), done);
        });
    return task;
}

HttpResult HttpSession::sendSynchronous(HttpRequest request, const CallSite& caller) {
    // A named object, so that it lasts until the reply is back; a temporary would be gone before
    // the send began.
    const BlockingCall blocking(BlockingCall::Kind::Network, "a request sent and waited for", caller);
    return transport_->sendSynchronous(prepared(std::move(request)));
}

}  // namespace kit

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/foundation/call_site.h"
#include "kit/foundation/object.h"
#include "kit/net/data_task.h"
#include "kit/net/http_headers.h"
#include "kit/net/http_request.h"
#include "kit/net/http_transport.h"

namespace kit {

// Sends requests through a transport and completes each task exactly once on
// the main loop. Several tasks may be in flight; a task in flight keeps its
// session alive.
class HttpSession : public Object {
  public:
    using Completion = DataTask::Completion;
    // Reads a response off the main loop (see HttpTransport::Reading): the
    // completion finds what it made in HttpResult::read.
    using Reading = HttpTransport::Reading;

    // Uses the process-wide transport as it is when the session is made.
    HttpSession();
    explicit HttpSession(std::shared_ptr<HttpTransport> transport);

    // Relative addresses resolve against this one.
    void setBaseAddress(std::string address) { baseAddress_ = std::move(address); }
    const std::string& baseAddress() const { return baseAddress_; }
    std::string resolve(std::string_view address) const;

    // Header fields every request of this session carries unless it sets its own.
    HttpHeaders defaultHeaders;
    double timeout = HttpRequest::kDefaultTimeout;

    const std::shared_ptr<HttpTransport>& transport() const { return transport_; }

    // Starts the request (its address resolved against the base address).
    std::shared_ptr<DataTask> start(HttpRequest request, Completion done);
    // The same, its response read by `read` on the transport's side first.
    std::shared_ptr<DataTask> start(HttpRequest request, Reading read, Completion done);
    // Starts a request that `prepare` makes on the transport's side (see
    // HttpTransport::sendPrepared). The task shows `placeholder` until then;
    // the request made resolves against the base address and gets the default
    // header fields as the session has them now.
    std::shared_ptr<DataTask> startPrepared(HttpRequest placeholder, HttpTransport::Preparation prepare,
                                            Completion done);
    // The same, its response read by `read` on the transport's side first.
    std::shared_ptr<DataTask> startPrepared(HttpRequest placeholder, HttpTransport::Preparation prepare,
                                            Reading read, Completion done);
    // A task made now that waits before it goes (for a person to confirm
    // it, say): its sender tags it and hands it on at once, then starts it
    // (startPrepared() with the task) or ends it unsent (endUnsent()).
    std::shared_ptr<DataTask> pending(HttpRequest placeholder);
    // Starts a pending task as startPrepared() starts a new one.
    void startPrepared(const std::shared_ptr<DataTask>& task, HttpTransport::Preparation prepare,
                       Reading read, Completion done);
    // Ends a pending task with `error` and no report: it never went.
    static void endUnsent(const std::shared_ptr<DataTask>& task, Error error);
    // A GET of `address` without parameters of its own.
    std::shared_ptr<DataTask> get(std::string_view address, Completion done);
    // A task that is never sent and fails with `error` on the main loop, like
    // any other failure (so its sender can still tag it first).
    std::shared_ptr<DataTask> fail(HttpRequest request, Error error, Completion done);

    // Sends on the calling thread and waits at most the request's time-out.
    // A blocking call asked for by `caller` (kit/foundation/blocking_call.h).
    HttpResult sendSynchronous(HttpRequest request, const CallSite& caller = CallSite::current());

  private:
    HttpRequest prepared(HttpRequest request) const;
    HttpTransport::Delivery deliveryFor(const std::shared_ptr<DataTask>& task, Completion done);

    std::shared_ptr<HttpTransport> transport_;
    std::string baseAddress_;
};

}  // namespace kit

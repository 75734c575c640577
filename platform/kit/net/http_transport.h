#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "kit/net/error.h"
#include "kit/net/http_request.h"
#include "kit/net/http_response.h"

namespace kit {

// What moves requests to a server and back: libcurl over real sockets in the
// application, a scripted stand-in in tests. Sessions talk only to this.
class HttpTransport {
  public:
    // Hands the result of one request back. It may run on any thread; the
    // session hops to the main loop.
    using Delivery = std::function<void(HttpResult)>;
    // Makes the request to send, on the transport's side: a request that needs
    // an exchange of its own first (the server's clock for a signature) is made
    // without holding the main loop. An error instead of a request fails the
    // send without anything going out.
    using Preparation = std::function<std::variant<HttpRequest, Error>()>;
    // Reads the response that arrived, on a thread of the transport's own
    // before the delivery, so that a big body is parsed without holding the
    // main loop; what it returns goes with the result (HttpResult::read). It
    // runs at most once, for a response only (never for a failure), and must
    // touch nothing the main loop owns. A request cancelled is not read once
    // the cancel has reached the transport, and a task cancelled never hands
    // on what was read for it. An empty one reads nothing.
    using Reading = std::function<std::any(const HttpResponse&)>;

    virtual ~HttpTransport() = default;

    // Starts a request and returns at once. `deliver` runs at most once.
    virtual void send(std::uint64_t id, const HttpRequest& request, Reading read, Delivery deliver) = 0;
    // Runs `prepare` on a thread of the transport's own, then sends what it
    // made, and returns at once. What it made goes out as any request does: a
    // read on a kept connection, a change (HttpRequest::ownConnection) on one
    // of its own, never again by the transport's own retry.
    // cancel(id) stops it at either stage; a preparation already running
    // finishes, and nothing is sent.
    virtual void sendPrepared(std::uint64_t id, Preparation prepare, Reading read, Delivery deliver) = 0;
    // Stops request `id`. Its delivery then runs with the cancellation error,
    // unless it has already run; a reading already running finishes unheard.
    virtual void cancel(std::uint64_t id) = 0;
    // Sends on the calling thread and waits for the reply, at most the
    // request's time-out.
    virtual HttpResult sendSynchronous(const HttpRequest& request) = 0;
    // Whether the transport is being stopped (the program is ending): a
    // synchronous send then ends at once, and what a preparation makes is
    // never sent. Any thread may ask.
    virtual bool stopping() const { return false; }

    // The transport that new sessions use, process-wide: a CurlTransport unless
    // one was set. Setting nullptr goes back to the default; the result is the
    // transport set before (nullptr when none was made yet).
    static std::shared_ptr<HttpTransport> shared();
    static std::shared_ptr<HttpTransport> setShared(std::shared_ptr<HttpTransport> transport);
};

}  // namespace kit

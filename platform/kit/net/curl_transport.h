#pragma once

#include <memory>

#include "kit/net/http_transport.h"

namespace kit {

// The application's transport: libcurl over real sockets. Asynchronous sends
// share one worker thread that drives a curl multi handle, so connections to
// the server are kept and reused; synchronous sends run on the caller's thread
// on a pooled handle of their own (which keeps its connection too). A prepared
// send is made and then sent on a preparing thread of the transport's (a few,
// started as needed), the way synchronous sends are. A response is read (see
// Reading) on a preparing thread too, never on the worker or the main loop.
// Whichever way it is sent, a change (HttpRequest::ownConnection) goes out on
// a fresh connection, closed after it, and a reply is given up as it passes
// its request's maximumBodySize.
class CurlTransport final : public HttpTransport {
  public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void send(std::uint64_t id, const HttpRequest& request, Reading read, Delivery deliver) override;
    void sendPrepared(std::uint64_t id, Preparation prepare, Reading read, Delivery deliver) override;
    void cancel(std::uint64_t id) override;
    HttpResult sendSynchronous(const HttpRequest& request) override;
    bool stopping() const override;

    // Stops the worker and waits for it: nothing more is delivered, and a
    // later send goes nowhere. A program calls it before it takes down the
    // run loop the deliveries are posted to, whoever still holds the transport.
    void shutdown();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace kit

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/net/http_transport.h"

namespace kit::testing {

// One part of a multipart/form-data body as it was sent.
struct FormPart {
    std::string name;
    // Present for a file part (the filename parameter), absent for a field.
    std::optional<std::string> fileName;
    // The part's Content-Type; empty when the part has none (a text field).
    std::string contentType;
    std::string bytes;
};

// The parts of a multipart/form-data request, in body order, read with the
// boundary of its Content-Type header. Empty when the request is not one or
// its body does not follow the format (a missing closing delimiter, a part
// without its blank line).
std::vector<FormPart> formParts(const HttpRequest& request);

// One request as the scripted transport saw it.
struct SentRequest {
    std::uint64_t id = 0;
    HttpRequest request;
    // The address without query ("http://host/app/services").
    std::string address;
    // The path of the address ("/app/services").
    std::string path;
    // The query, decoded, pair by pair in the order sent.
    std::vector<std::pair<std::string, std::string>> query;
    bool synchronous = false;
    // Sent from the main loop's thread (a synchronous send there holds the loop).
    bool onMainThread = true;

    // The first value sent under `key`, or nullopt.
    std::optional<std::string> parameter(std::string_view key) const;
    std::vector<std::string> queryKeys() const;

    // The multipart body read back (see formParts()).
    std::vector<FormPart> formParts() const { return testing::formParts(request); }
    // The first part named `name`, or nullopt.
    std::optional<FormPart> formPart(std::string_view name) const;
};

// The transport of tests: records every request and lets the test decide what
// happens to it. An asynchronous request waits until the test answers or fails
// it (in any order, which is how replies are reordered), unless a responder
// answers it on arrival; while the transport is held, such automatic answers
// wait for release(). Answers reach the session through the main loop, so a
// test drains the loop (or advances the clock) to see them.
//
// A synchronous send is answered from a queue of scripted results, then by the
// synchronous responder; an unscripted one fails as a refused connection. A
// scripted time-out on the main loop's thread moves the manual clock by the
// request's time-out, as the real wait would hold the loop; elsewhere the wait
// is that thread's own.
//
// A reply whose body is longer than the request's maximumBodySize fails with
// Error::bodyTooLarge(), however it is answered, as the real transport fails it.
//
// A prepared send runs its preparation on a thread of its own, as the real
// transport does, and waits for it, so that the request is recorded at once
// (a test sees it right after the tap that sent it); what the preparation
// sends synchronously is recorded as sent off the main loop.
//
// A response to a request with a reading step is read on a thread of its own
// too, as the real transport reads it, and handed on once read: the session's
// completion gets what was read, and answers keep the order the test gives.
class ScriptedTransport final : public HttpTransport {
  public:
    using Responder = std::function<std::optional<HttpResult>(const SentRequest&)>;

    void send(std::uint64_t id, const HttpRequest& request, Reading read, Delivery deliver) override;
    void sendPrepared(std::uint64_t id, Preparation prepare, Reading read, Delivery deliver) override;
    void cancel(std::uint64_t id) override;
    HttpResult sendSynchronous(const HttpRequest& request) override;
    bool stopping() const override { return stopping_.load(); }
    // The program ends, as the real transport's shutdown() has it: a later
    // synchronous send fails as cancelled, and what a preparation makes from
    // now on is dropped unsent and undelivered. Any thread may call it (a
    // synchronous responder, to stop while a preparation waits on it).
    void stop() { stopping_ = true; }

    // Asynchronous requests, in the order sent.
    const std::vector<SentRequest>& requests() const { return requests_; }
    std::size_t count() const { return requests_.size(); }
    const SentRequest& request(std::size_t index) const { return requests_.at(index); }
    const SentRequest& last() const { return requests_.back(); }
    // Synchronous requests, in the order sent.
    const std::vector<SentRequest>& synchronousRequests() const { return synchronous_; }

    // Whether request `index` still waits for an answer.
    bool isPending(std::size_t index) const;
    std::size_t pendingCount() const;
    // Whether request `index` was cancelled by its sender.
    bool wasCancelled(std::size_t index) const;
    // Whether the answer to request `index` went through the request's
    // reading step (off the main loop's thread).
    bool wasRead(std::size_t index) const;

    // Answers request `index`. An answer to a request that was already
    // answered or cancelled is ignored.
    void answer(std::size_t index, HttpResult result);
    void respond(std::size_t index, int status, std::string contentType, std::string body);
    void fail(std::size_t index, Error error);
    // The same for the latest request.
    void respondLast(int status, std::string contentType, std::string body);
    void failLast(Error error);

    // Answers each new request on arrival when it returns a result.
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // While held, automatic answers wait; release() delivers them in the order sent.
    void hold() { held_ = true; }
    void release();

    // Scripts the next synchronous sends, first in, first out.
    void enqueueSynchronous(HttpResult result) { synchronousQueue_.push_back(std::move(result)); }
    void setSynchronousResponder(Responder responder) { synchronousResponder_ = std::move(responder); }

    // Drops every pending delivery without answering (and so releases the
    // tasks, sessions and clients they hold).
    void abandonPending();

    static HttpResult reply(int status, std::string contentType, std::string body);

  private:
    struct Slot {
        Delivery deliver;
        Reading reading;
        std::optional<HttpResult> prepared;  // an automatic answer waiting for release()
        bool cancelled = false;
        bool read = false;
    };
    SentRequest record(std::uint64_t id, const HttpRequest& request, bool synchronous) const;
    void deliver(std::size_t index, HttpResult result);

    std::vector<SentRequest> requests_;
    std::vector<Slot> slots_;
    std::vector<SentRequest> synchronous_;
    std::vector<HttpResult> synchronousQueue_;
    Responder responder_;
    Responder synchronousResponder_;
    bool held_ = false;
    std::atomic<bool> stopping_{false};
};

// Installs a fresh ScriptedTransport as the process-wide transport for the
// life of this object, and puts the previous one back afterwards.
class ScopedScriptedTransport {
  public:
    ScopedScriptedTransport();
    ~ScopedScriptedTransport();
    ScopedScriptedTransport(const ScopedScriptedTransport&) = delete;
    ScopedScriptedTransport& operator=(const ScopedScriptedTransport&) = delete;

    ScriptedTransport& operator*() const { return *transport_; }
    ScriptedTransport* operator->() const { return transport_.get(); }
    const std::shared_ptr<ScriptedTransport>& get() const { return transport_; }

  private:
    std::shared_ptr<ScriptedTransport> transport_;
    std::shared_ptr<HttpTransport> previous_;
};

}  // namespace kit::testing

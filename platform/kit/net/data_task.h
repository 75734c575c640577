#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "kit/foundation/object.h"
#include "kit/net/http_request.h"
#include "kit/net/http_response.h"

namespace kit {

class HttpTransport;

// One request of a session, from the moment it is started until it completes,
// exactly once, on the main loop.
class DataTask : public Object {
  public:
    enum class State { Running, Completed, Cancelled };
    // Set by the sender so that the reply can be read by the kind of request
    // that produced it.
    using Tag = std::variant<std::monostate, int, std::string>;
    using Completion = std::function<void(const std::shared_ptr<DataTask>&, const HttpResult&)>;

    DataTask(std::uint64_t identifier, HttpRequest request, std::weak_ptr<HttpTransport> transport);

    std::uint64_t identifier() const { return identifier_; }
    const HttpRequest& request() const { return request_; }
    State state() const { return state_; }
    bool isFinished() const { return finished_; }

    // Stops a running task; it completes with the cancellation error. A task
    // that is cancelled reports the cancellation even when its reply was
    // already on its way.
    void cancel();

    Tag tag;
    bool hasTag(int value) const;
    bool hasTag(std::string_view value) const;

    // What the task completed with (empty until then): the response's status
    // and header fields, without its body, or the error.
    const std::optional<HttpResponse>& response() const { return response_; }
    const std::optional<Error>& error() const { return error_; }

    // Completion by the session, on the main loop; runs `done` the first time only.
    void complete(HttpResult result, const Completion& done);

    // A unique identifier for a new task.
    static std::uint64_t nextIdentifier();

  private:
    std::uint64_t identifier_;
    HttpRequest request_;
    std::weak_ptr<HttpTransport> transport_;
    State state_ = State::Running;
    bool finished_ = false;
    std::optional<HttpResponse> response_;
    std::optional<Error> error_;
};

}  // namespace kit

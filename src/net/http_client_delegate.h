#pragma once

#include <memory>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "kit/net/error.h"

namespace mw {

class NetWorkClient;

// What a client reports to the screen that owns it. Every operation is
// optional: a screen overrides the ones it cares about.
class HTTPClientDelegate {
  public:
    virtual ~HTTPClientDelegate() = default;

    // A request is about to be sent.
    virtual void startRequest() {}
    // A service request was answered with a JSON object (whatever its "error").
    virtual void httpResponseSuccess(NetWorkClient& /*client*/,
                                     const std::shared_ptr<kit::DataTask>& /*task*/,
                                     const kit::Json& /*reply*/) {}
    // A service request failed: transport, status, content type, body, a
    // request that could not be signed, or a cancellation.
    virtual void httpResponseFailure(NetWorkClient& /*client*/,
                                     const std::shared_ptr<kit::DataTask>& /*task*/,
                                     const kit::Error& /*error*/) {}
    // The picture captcha request succeeded / failed.
    virtual void httpResponseSuccess(NetWorkClient& /*client*/, const kit::Json& /*reply*/) {}
    virtual void httpResponseFailure(NetWorkClient& /*client*/, const kit::Error& /*error*/) {}
    // Nothing was sent because the network is unreachable.
    virtual void networkError() {}
};

}  // namespace mw

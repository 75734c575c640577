#pragma once

#include <memory>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "kit/net/error.h"
#include "net/change_outcome.h"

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
    // How a change of the ledger's that this client sent ended, told after
    // the reply's own report where there was one, and again once a read of
    // the server's state after a lost reply has told what it can (a screen
    // found done does what an accepted reply makes it do). Answers whether
    // the screen said it: where it did not, the ledger says it.
    virtual bool changeEnded(NetWorkClient& /*client*/, const std::shared_ptr<kit::DataTask>& /*task*/,
                             const ChangeOutcome& /*outcome*/) {
        return false;
    }
};

}  // namespace mw

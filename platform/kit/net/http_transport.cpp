#include "kit/net/http_transport.h"

#include <mutex>
#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/net/curl_transport.h"

namespace kit {

namespace {
struct SharedTransport {
    std::mutex mutex;
    std::shared_ptr<HttpTransport> transport;
};

SharedTransport& sharedTransport() {
    // Deliveries post to the main loop until the transport is gone, so the
    // loop must outlive it: make the loop first, and it is destroyed last.
    RunLoop::main();
    static SharedTransport shared;
    return shared;
}
}  // namespace

std::shared_ptr<HttpTransport> HttpTransport::shared() {
    auto& shared = sharedTransport();
    std::lock_guard lock(shared.mutex);
    if (!shared.transport) shared.transport = std::make_shared<CurlTransport>();
    return shared.transport;
}

std::shared_ptr<HttpTransport> HttpTransport::setShared(std::shared_ptr<HttpTransport> transport) {
    auto& shared = sharedTransport();
    std::lock_guard lock(shared.mutex);
    return std::exchange(shared.transport, std::move(transport));
}

}  // namespace kit

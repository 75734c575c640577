/*
 * Sends GET requests through one blocking helper, either on the caller's thread or on the
 * background lane with a callback.
 */
#include "news/xt_data_layer.h"

#include "kit/foundation/run_loop.h"
#include "kit/net/http_request.h"
#include "kit/net/http_session.h"

namespace mw {

namespace {

kit::HttpResult fetch(const std::string& address) {
    kit::HttpRequest request = kit::HttpRequest::get(address);
    request.cachePolicy = kit::CachePolicy::ReloadIgnoringLocalCacheData;
    request.timeout = XTDataLayer::kTimeout;
    const auto session = kit::make<kit::HttpSession>();
    return session->sendSynchronous(std::move(request));
}

// Needs a status from 200 to 299 as well as a completed transfer, so a 404 counts as failed.
bool succeeded(const kit::HttpResult& result) {
    return result.ok() && result.response.status >= 200 && result.response.status < 300;
}

}  // namespace

std::optional<std::string> XTDataLayer::shareNewsListDataWithURL(const std::string& address) {
    const kit::HttpResult result = fetch(address);
    if (!succeeded(result)) return std::nullopt;
    return result.response.body;
}

void XTDataLayer::shareNewsListDataWithURL(const std::string& address, Completion completion) {
    // The address and the callback are captured by value because the work can outlast this call.
    kit::RunLoop::main().dispatchGlobal([address, completion = std::move(completion)] {
        const kit::HttpResult result = fetch(address);
        if (!completion) return;
        // Only the error picks the branch; the status is not checked, so an error page's body
        // arrives as a body.
        if (result.error) {
            completion(std::nullopt, result.error);
        } else {
            completion(result.response.body, std::nullopt);
        }
    });
}

}  // namespace mw

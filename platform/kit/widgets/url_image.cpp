#include "kit/widgets/url_image.h"

#include <string>

#include "kit/net/http_request.h"
#include "kit/net/http_response.h"
#include "kit/net/http_session.h"
#include "kit/net/http_transport.h"
#include "kit/ui/image.h"

namespace kit {

std::shared_ptr<const Image> UrlImage::withContentsOfURL(std::string_view address) {
    const std::string url(address);
    const HttpResult result = HttpTransport::shared()->sendSynchronous(HttpRequest::get(url));
    if (!result.ok()) return nullptr;
    // The body counts whatever the status: a server's error page simply does
    // not decode.
    return Image::withData(result.response.body, 1, url);
}

std::shared_ptr<DataTask> UrlImage::withContentsOfURL(std::string_view address,
                                                  std::function<void(std::shared_ptr<const Image>)> done) {
    const std::string url(address);
    auto session = make<HttpSession>();
    return session->start(HttpRequest::get(url), [url, done = std::move(done)](const std::shared_ptr<DataTask>& task,
                                                                             const HttpResult& result) {
        if (task->state() == DataTask::State::Cancelled || !done) return;
        done(result.ok() ? Image::withData(result.response.body, 1, url) : nullptr);
    });
}

}  // namespace kit

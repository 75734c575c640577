#include "kit/widgets/url_image.h"

#include <any>
#include <string>

#include "kit/net/http_request.h"
#include "kit/net/http_response.h"
#include "kit/net/http_session.h"
#include "kit/net/http_transport.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"

namespace kit {

namespace {

// A picture is held to the loader's limit and redirect rule however it is
// fetched.
HttpRequest pictureRequest(const std::string& url) {
    HttpRequest request = HttpRequest::get(url);
    request.maximumBodySize = ImageLoader::kMaximumPictureBytes;
    request.redirects = Redirects::FollowWithinHttps;
    return request;
}

}  // namespace

std::shared_ptr<const Image> UrlImage::withContentsOfURL(std::string_view address) {
    const std::string url(address);
    const HttpResult result = HttpTransport::shared()->sendSynchronous(pictureRequest(url));
    if (!result.ok()) return nullptr;
    // The body counts whatever the status: a server's error page simply does
    // not decode.
    return Image::withData(result.response.body, 1, url);
}

std::shared_ptr<DataTask> UrlImage::withContentsOfURL(
    std::string_view address, std::function<void(std::shared_ptr<const Image>)> done) {
    const std::string url(address);
    auto session = make<HttpSession>();
    // Decoded on the transport's side: a big picture does not hold the main loop.
    auto decode = [url](const HttpResponse& response) -> std::any {
        return Image::withData(response.body, 1, url);
    };
    return session->start(
        pictureRequest(url), std::move(decode),
        [done = std::move(done)](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
            if (task->state() == DataTask::State::Cancelled || !done) return;
            const auto* image = result.readAs<std::shared_ptr<const Image>>();
            done(image != nullptr ? *image : nullptr);
        });
}

}  // namespace kit

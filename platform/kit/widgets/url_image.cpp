#include "kit/widgets/url_image.h"

#include <any>
#include <string>

#include "kit/foundation/run_loop.h"
#include "kit/foundation/url_check.h"
#include "kit/net/http_request.h"
#include "kit/net/http_response.h"
#include "kit/net/http_session.h"
#include "kit/net/http_transport.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"

namespace kit {

std::shared_ptr<const Image> UrlImage::withContentsOfURL(std::string_view address) {
    const std::string url(address);
    if (!mayLoadAddress(url)) return nullptr;
    const HttpResult result = HttpTransport::shared()->sendSynchronous(ImageLoader::request(url));
    if (!result.ok()) return nullptr;
    // The body counts whatever the status: a server's error page simply does
    // not decode.
    return Image::withData(result.response.body, 1, url);
}

std::shared_ptr<DataTask> UrlImage::withContentsOfURL(
    std::string_view address, std::function<void(std::shared_ptr<const Image>)> done) {
    const std::string url(address);
    if (!mayLoadAddress(url)) {
        // Nothing goes out; the caller hears of it as of any failed read.
        RunLoop::main().post([done = std::move(done)] {
            if (done) done(nullptr);
        });
        return nullptr;
    }
    auto session = make<HttpSession>();
    // Decoded on the transport's side: a big picture does not hold the main loop.
    auto decode = [url](const HttpResponse& response) -> std::any {
        return Image::withData(response.body, 1, url);
    };
    return session->start(
        ImageLoader::request(url), std::move(decode),
        [done = std::move(done)](const std::shared_ptr<DataTask>& task, const HttpResult& result) {
            if (task->state() == DataTask::State::Cancelled || !done) return;
            const auto* image = result.readAs<std::shared_ptr<const Image>>();
            done(image != nullptr ? *image : nullptr);
        });
}

}  // namespace kit

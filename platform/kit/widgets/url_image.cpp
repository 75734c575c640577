#include "kit/widgets/url_image.h"

#include <string>

#include "kit/net/http_request.h"
#include "kit/net/http_response.h"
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

}  // namespace kit

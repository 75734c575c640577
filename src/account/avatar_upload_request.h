#pragma once

#include <optional>
#include <string>

#include "kit/net/http_request.h"
#include "kit/ui/image.h"

namespace mw {

// The unsigned multipart POST that makes `image` the avatar of the user
// `userId`: the fields "type" and "userId", then the picture as JPEG at half
// quality named after the local time to the second. Nothing when the
// picture cannot be encoded.
std::optional<kit::HttpRequest> avatarUploadRequest(const std::string& userId, const kit::Image& image);

}  // namespace mw

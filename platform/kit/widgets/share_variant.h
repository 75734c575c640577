#pragma once

#include <optional>
#include <string>

#include "kit/widgets/share_image.h"
#include "kit/widgets/share_media_type.h"

namespace kit {

// What one WeChat channel (chat or timeline) gets in place of the general
// content of a share. A field left unset is inherited from the general
// content (the thumbnail from its picture).
struct ShareVariant {
    std::optional<ShareMediaType> mediaType;
    std::optional<std::string> text;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<ShareImage> thumbImage;
    std::optional<ShareImage> image;

    bool operator==(const ShareVariant&) const = default;
};

}  // namespace kit

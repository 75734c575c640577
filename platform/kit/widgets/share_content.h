#pragma once

#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/widgets/share_image.h"
#include "kit/widgets/share_media_type.h"
#include "kit/widgets/share_variant.h"

namespace kit {

// What a share carries: every service takes the general fields; the WeChat
// chat and timeline take their variant over them when one is set.
struct ShareContent {
    std::string text;
    // Shown by the services in place of an empty text.
    std::string defaultText;
    std::optional<ShareImage> image;
    std::string title;
    std::string url;
    std::string description;
    ShareMediaType mediaType = ShareMediaType::Text;
    std::optional<ShareVariant> weChatSession;
    std::optional<ShareVariant> weChatTimeline;

    // A readable form for dumps.
    Json toJson() const;
    bool operator==(const ShareContent&) const = default;
};

}  // namespace kit

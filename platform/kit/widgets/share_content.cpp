/*
 * Turns a share's content into JSON for dumps, with the WeChat overrides nested under their own
 * keys.
 */
#include "kit/widgets/share_content.h"

namespace kit {

namespace {
// Writes only the fields the variant sets, so a dump can tell an override that is absent from one
// set to an empty text.
Json variantJson(const ShareVariant& variant) {
    Json out = Json::object();
    if (variant.mediaType) out["mediaType"] = toString(*variant.mediaType);
    if (variant.text) out["text"] = *variant.text;
    if (variant.title) out["title"] = *variant.title;
    if (variant.url) out["url"] = *variant.url;
    if (variant.thumbImage) out["thumbImage"] = variant.thumbImage->describe();
    if (variant.image) out["image"] = variant.image->describe();
    return out;
}
}  // namespace

Json ShareContent::toJson() const {
    Json out = Json::object();
    out["text"] = text;
    out["defaultText"] = defaultText;
    // The key stays even without an image, unlike the WeChat keys below.
    out["image"] = image ? Json(image->describe()) : Json();
    out["title"] = title;
    out["url"] = url;
    out["description"] = description;
    out["mediaType"] = toString(mediaType);
    if (weChatSession) out["weChatSession"] = variantJson(*weChatSession);
    if (weChatTimeline) out["weChatTimeline"] = variantJson(*weChatTimeline);
    return out;
}

}  // namespace kit

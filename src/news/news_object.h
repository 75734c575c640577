#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// One row of a news list, read from an item of the list reply.
class NewsObject : public kit::Object {
  public:
    // How much of an article's text the row shows, in UTF-16 units.
    static constexpr std::size_t kDigestLength = 35;

    ~NewsObject() override;

    // A member that is missing, null or of the wrong type leaves its field
    // empty: no date, no picture (the row shows its placeholder), an empty
    // digest for a null "content".
    static std::shared_ptr<NewsObject> fromListItem(const kit::Value& item);

    // The article's text without its markup, cut to kDigestLength UTF-16
    // units; a character that would be cut in half is left out whole.
    static std::string digestOf(const std::string& html);

    std::string title;
    // "yyyy-MM-dd" in the device's zone.
    std::string timeStr;
    std::string digest;
    // Absolute; empty without a picture.
    std::string imageSRC;
    std::string newsId;
    std::string authorStr;
    std::string replyCount;
};

}  // namespace mw

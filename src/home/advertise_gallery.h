#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/object.h"

namespace mw {

// One banner of a carousel: its picture and what a tap on it opens (a web
// page on the home page, an item by id in the news list). A plain record;
// carousel rings hold the same records more than once.
class AdvertiseGallery : public kit::Object {
  public:
    std::string title;
    // Absolute address of the picture; callers join relative paths first.
    std::string image;
    // Position as built, from 1; the ring's wrap-around copies mark -1 and the
    // banner count. Nothing reads it.
    std::int64_t tag = 0;
    // The page the banner opens; nothing when the reply gave no text.
    std::optional<std::string> urlStr;
    std::string idStr;
    std::string isClick;
};

}  // namespace mw

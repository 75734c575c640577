#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One notice of the latest-notices list, as operation 165 sends it in
// "newsList". Only the title shows; the id opens the notice's page.
struct LatestNoticeModel {
    std::string title;
    // "id", as text whether the server sent text or a number.
    std::string contentId;
    std::string content;
    std::string imageUrl;
    std::string readCount;

    // A member that is missing, null or not text/number reads as "".
    static LatestNoticeModel fromRow(const kit::Value& row);
};

}  // namespace mw

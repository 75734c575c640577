#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One user the signed-in user follows, as a row of the followed-users list
// (operation 67) gives it. `uId` is the follow itself: stopping it sends that
// id, not the followed user's.
class AttentionUser {
  public:
    // A list row, key by key. The ids are read as 32-bit numbers; the photo
    // becomes a full address (imageAddress); missing texts read as empty.
    static AttentionUser fromListRow(const kit::Value& row);

    std::int64_t attentionUserId = 0;
    std::string attentionUserPhoto;
    std::string attentionUserName;
    // Kept, shown nowhere.
    std::string sign;
    std::string signAttentionUserId;
    std::int64_t userId = 0;
    std::int64_t uId = 0;
};

}  // namespace mw

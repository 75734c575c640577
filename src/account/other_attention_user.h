#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One followed user as the member pages' follow list shows it. Unlike
// AttentionUser it keeps no follow record (that list stops no follow), and
// its photo is the reply's path as it stands.
class OtherAttentionUser {
  public:
    // A list row of operation 67, key by key; missing or unreadable members
    // read as 0 and the empty text.
    static OtherAttentionUser fromListRow(const kit::Value& row);

    std::int64_t attentionUserId = 0;
    std::string attentionUserPhoto;
    std::string attentionUserName;
    // Kept, shown nowhere.
    std::string sign;
    std::string signAttentionUserId;
    std::int64_t userId = 0;
};

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "user/user_info.h"

namespace mw {

// The login reply map every login path shares: a successful operation 1
// reply as a new current user.
std::shared_ptr<UserInfo> userInfoFromLoginReply(const kit::Value& reply);

}  // namespace mw

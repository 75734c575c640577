#pragma once

#include <memory>
#include <string>

#include "user/user_info.h"

namespace mw {

// The logged-in user of the installed session; null when nobody is logged
// in. Each throws RoleNotInstalled when no session is installed.
std::shared_ptr<UserInfo> currentUser();
// The logged-in user's id, or the empty text when nobody is logged in.
std::string currentUserId();
// Makes `user` the logged-in user (null logs out).
void setCurrentUser(std::shared_ptr<UserInfo> user);

}  // namespace mw

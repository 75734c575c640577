#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/installed_role.h"
#include "user/user_info.h"

namespace mw {

// Who is signed in, as the folders below the application need it: the current
// user, setting it, and the push service's ids a login sends. The application
// installs its own as its delegate is made; a test installs one of its own.
class Session : public InstalledRole<Session> {
  public:
    static constexpr const char* kRoleName = "Session";

    // The push service's ids, which a login sends along only as a pair.
    struct PushIds {
        std::string userId;
        std::string channelId;
    };

    virtual ~Session() = default;

    // The logged-in user, or null when nobody is logged in.
    virtual std::shared_ptr<UserInfo> currentUser() const = 0;
    // Makes `user` the logged-in user; null logs out.
    virtual void setCurrentUser(std::shared_ptr<UserInfo> user) const = 0;
    // Both push ids when both are known.
    virtual std::optional<PushIds> pushIds() const = 0;
};

}  // namespace mw

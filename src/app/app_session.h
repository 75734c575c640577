#pragma once

#include <memory>
#include <optional>

#include "user/session.h"

namespace mw {

// The application's session: the delegate's user and push ids. It keeps
// nothing of its own, so one serves the whole process; without a delegate
// nobody is signed in.
class AppSession final : public Session {
  public:
    std::shared_ptr<UserInfo> currentUser() const override;
    void setCurrentUser(std::shared_ptr<UserInfo> user) const override;
    std::optional<PushIds> pushIds() const override;
};

}  // namespace mw

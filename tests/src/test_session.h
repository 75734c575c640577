#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "user/session.h"

namespace mw::testing {

// A session of the test's own: nobody signed in until it is given a user, and
// no push ids unless the test sets them.
class TestSession final : public Session {
  public:
    std::shared_ptr<UserInfo> currentUser() const override { return user; }
    void setCurrentUser(std::shared_ptr<UserInfo> signedIn) const override { user = std::move(signedIn); }
    std::optional<PushIds> pushIds() const override { return ids; }

    // Set through setCurrentUser() too, as the client's code does.
    mutable std::shared_ptr<UserInfo> user;
    std::optional<PushIds> ids;
};

}  // namespace mw::testing

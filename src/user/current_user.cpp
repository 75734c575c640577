/*
 * Looks up the installed session afresh on each call and keeps no user of its own.
 */
#include "user/current_user.h"

#include <utility>

#include "user/session.h"

namespace mw {

std::shared_ptr<UserInfo> currentUser() {
    return Session::installed().currentUser();
}

std::string currentUserId() {
    const auto user = currentUser();
    // A logged-in user whose record lacks an id gives the empty text too.
    return user ? user->userId.value_or("") : std::string();
}

void setCurrentUser(std::shared_ptr<UserInfo> user) {
    Session::installed().setCurrentUser(std::move(user));
}

}  // namespace mw

#include "user/current_user.h"

#include <utility>

#include "user/application_shell.h"

namespace mw {

std::shared_ptr<UserInfo> currentUser() {
    const auto* shell = ApplicationShell::installed();
    return shell ? shell->currentUser() : nullptr;
}

std::string currentUserId() {
    const auto user = currentUser();
    return user ? user->userId.value_or("") : std::string();
}

void setCurrentUser(std::shared_ptr<UserInfo> user) {
    if (const auto* shell = ApplicationShell::installed()) shell->setCurrentUser(std::move(user));
}

}  // namespace mw

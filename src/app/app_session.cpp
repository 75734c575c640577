#include "app/app_session.h"

#include <utility>

#include "app/app_delegate.h"

namespace mw {

std::shared_ptr<UserInfo> AppSession::currentUser() const {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->userInfo : nullptr;
}

void AppSession::setCurrentUser(std::shared_ptr<UserInfo> user) const {
    if (const auto delegate = AppDelegate::shared()) delegate->userInfo = std::move(user);
}

std::optional<Session::PushIds> AppSession::pushIds() const {
    const auto delegate = AppDelegate::shared();
    if (!delegate || !delegate->userId || !delegate->channelId) return std::nullopt;
    return PushIds{*delegate->userId, *delegate->channelId};
}

}  // namespace mw

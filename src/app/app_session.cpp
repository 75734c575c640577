#include "app/app_session.h"

#include <utility>

#include "app/app_delegate.h"
#include "net/change_ledger.h"

namespace mw {

std::shared_ptr<UserInfo> AppSession::currentUser() const {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->userInfo : nullptr;
}

void AppSession::setCurrentUser(std::shared_ptr<UserInfo> user) const {
    const auto delegate = AppDelegate::shared();
    if (!delegate) return;
    const bool signingIn = user && user->userId && !user->userId->empty();
    delegate->userInfo = std::move(user);
    // With nobody signed in the ledger of changes reads and tells nothing: at
    // a sign-in it reads what is this person's and tells them what was kept.
    if (signingIn) ChangeLedger::shared().checkUnknown();
}

std::optional<Session::PushIds> AppSession::pushIds() const {
    const auto delegate = AppDelegate::shared();
    if (!delegate || !delegate->userId || !delegate->channelId) return std::nullopt;
    return PushIds{*delegate->userId, *delegate->channelId};
}

}  // namespace mw

/*
 * Clears what the stored defaults keep of the session, then drops the current user and posts
 * "update"; the gesture code goes first because its removal reads the name from that user.
 */
#include "account/account_centre_log_out.h"

#include <string>

#include "kit/foundation/notification_center.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

void accountCentreLogOut() {
    const auto defaults = AppDefaultUtil::sharedInstance();
    if (const auto user = currentUser()) defaults->removeGesturesPasswordWithAccount(user->userName);
    defaults->setDefaultAccount(std::string());
    defaults->setDefaultUserPassword(std::string());
    defaults->setDefaultHeaderImageUrl(std::string());
    setCurrentUser(nullptr);
    kit::NotificationCenter::defaultCenter().post("update");
}

}  // namespace mw

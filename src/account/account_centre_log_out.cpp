#include "account/account_centre_log_out.h"

#include <string>

#include "app/app_delegate.h"
#include "kit/foundation/notification_center.h"
#include "user/app_default_util.h"

namespace mw {

void accountCentreLogOut() {
    const auto defaults = AppDefaultUtil::sharedInstance();
    if (const auto user = currentUser()) defaults->removeGesturesPasswordWithAccount(user->userName);
    defaults->setDefaultAccount(std::string());
    defaults->setDefaultUserPassword(std::string());
    defaults->setDefaultHeaderImageUrl(std::string());
    if (auto delegate = AppDelegate::shared()) delegate->userInfo = nullptr;
    kit::NotificationCenter::defaultCenter().post("update");
}

}  // namespace mw

#pragma once

#include <memory>
#include <string>

#include "app/basic_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/button.h"

namespace mw {

// The Events tab root, titled "活动", with the account button at the left of
// its bar. The events themselves come with the events work.
class ActiveChannelVC : public BasicViewController {
  public:
    ~ActiveChannelVC() override;

    void viewDidLoad() override;

    // The account button's action: the side menu for a logged-in user,
    // otherwise the login screen.
    void leftClick();
    // "loginSuccess" and "exitSuccess": the account button's picture.
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);

    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr = "ic_account_normal";
};

}  // namespace mw

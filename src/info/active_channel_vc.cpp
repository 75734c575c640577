#include "info/active_channel_vc.h"

#include "common/account_button.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"

namespace mw {

ActiveChannelVC::~ActiveChannelVC() = default;

void ActiveChannelVC::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<ActiveChannelVC>();
    center.addObserver(self, "loginSuccess", &ActiveChannelVC::changeLoginImage);
    center.addObserver(self, "exitSuccess", &ActiveChannelVC::changeExitImage);

    setTitle("活动");
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(self, &ActiveChannelVC::leftClick, kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));
}

void ActiveChannelVC::leftClick() { AccountButton::open(*this); }

void ActiveChannelVC::changeLoginImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void ActiveChannelVC::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

}  // namespace mw

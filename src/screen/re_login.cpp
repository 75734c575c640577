#include "screen/re_login.h"

#include "screen/navigator.h"
#include "screen/rest_ui_alert_view.h"

namespace mw {

void ReLogin::outTheTimeRelogin(const std::shared_ptr<kit::ViewController>& screen) {
    prompt(screen, kExpiredMessage);
}

void ReLogin::goLogin(const std::shared_ptr<kit::ViewController>& screen) {
    prompt(screen, kLoginFirstMessage);
}

void ReLogin::prompt(const std::shared_ptr<kit::ViewController>& screen, const std::string& message) {
    auto alert = kit::make<RestUIAlertView>(kTitle, message);
    // The prompt must not keep the screen alive: a screen that is gone by the
    // time "确定" is tapped has nothing to present from.
    std::weak_ptr<kit::ViewController> asking = screen;
    alert->leftBlock = [asking] {
        auto from = asking.lock();
        if (from) Navigator::installed().presentLogin(*from, false);
    };
    alert->rightBlock = [] {};
    alert->dismissBlock = [] {};
    alert->show();
}

}  // namespace mw

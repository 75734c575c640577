#include "app/app_delegate.h"

#include "net/server_settings.h"

namespace mw {

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunching(kit::Application&, const kit::Json&) {
    requireKeySettings();
    return true;
}

std::shared_ptr<UserInfo> currentUser() {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->userInfo : nullptr;
}

}  // namespace mw

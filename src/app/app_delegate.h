#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "user/user_info.h"

namespace mw {

// The application delegate: it owns the window and the current user. No user
// record means nobody is logged in. Start-up, root choice and push routing
// join it as they are built.
class AppDelegate : public kit::Object, public kit::ApplicationDelegate {
  public:
    std::shared_ptr<kit::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<kit::Window> window) { window_ = std::move(window); }

    std::shared_ptr<UserInfo> userInfo;
    // The push service's ids for this device. Nothing sets them yet; a login
    // sends them only when both are known.
    std::optional<std::string> userId;
    std::optional<std::string> channelId;

    // Start-up. It first checks the key settings and throws when one is
    // missing (see requireKeySettings).
    bool didFinishLaunching(kit::Application& app, const kit::Json& launchOptions) override;

    // The delegate installed in the application, or null when another (or
    // none) is.
    static std::shared_ptr<AppDelegate> shared();

  private:
    std::shared_ptr<kit::Window> window_;
};

// The logged-in user, or null when nobody is logged in.
std::shared_ptr<UserInfo> currentUser();

}  // namespace mw

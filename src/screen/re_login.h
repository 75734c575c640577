#pragma once

#include <memory>
#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The log-in-again prompt a screen shows instead of sending a request that
// needs a user: the alert "登录提示" whose "确定" presents, from the screen
// that asked and without animation, a new login screen inside a navigation
// container, and whose "取消" leaves everything as it was. Each call shows a
// new alert.
class ReLogin {
  public:
    static constexpr const char* kTitle = "登录提示";
    static constexpr const char* kExpiredMessage = "亲，未登录或登录过期，请重新登录！";
    static constexpr const char* kLoginFirstMessage = "请先登录！";

    // Nobody is logged in, or the login expired.
    static void outTheTimeRelogin(const std::shared_ptr<kit::ViewController>& screen);
    // An action that needs a user (invest, bid on a transfer).
    static void goLogin(const std::shared_ptr<kit::ViewController>& screen);

  private:
    static void prompt(const std::shared_ptr<kit::ViewController>& screen, const std::string& message);
};

}  // namespace mw

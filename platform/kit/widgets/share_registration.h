#pragma once

#include <string>

namespace kit {

// One registration made with the share kit, as the application made it.
struct ShareRegistration {
    enum class Kind { App, WeChat, SinaWeibo, QZone, QQ, Mail, SMS };

    Kind kind = Kind::App;
    // The key or id the service issued: the kit's application key, the WeChat,
    // QZone or QQ application id, the Sina Weibo application key.
    std::string id;
    // The secret that goes with it: the WeChat and Sina Weibo application
    // secrets, the QZone application key.
    std::string secret;
    // Sina Weibo only: the address its sign-in returns to.
    std::string redirectUri;

    bool operator==(const ShareRegistration&) const = default;
};

const char* toString(ShareRegistration::Kind kind);

}  // namespace kit

#pragma once

#include <string>

namespace kit {

class Bundle;

// The credentials the application registers with the share kit at launch.
// They come from the bundle's settings (settings.json, which environment
// variables and test overrides can override), never from code.
struct ShareCredentials {
    std::string appKey;
    std::string weChatAppId;
    std::string weChatAppSecret;
    std::string sinaWeiboAppKey;
    std::string sinaWeiboAppSecret;
    std::string sinaWeiboRedirectUri;
    std::string qzoneAppId;
    std::string qzoneAppKey;
    std::string qqAppId;

    static ShareCredentials fromSettings(const Bundle& bundle);
    static ShareCredentials fromSettings();
};

}  // namespace kit

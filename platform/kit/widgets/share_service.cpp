/*
 * Maps a share service to three texts: an identifier for dumps, a button title and the name of the
 * application behind it. Each switch lists every service, so a new one needs a case in all three.
 * The returns after the switches serve only values outside the enum.
 */
#include "kit/widgets/share_service.h"

namespace kit {

const char* toString(ShareService service) {
    switch (service) {
        case ShareService::WeChatSession:
            return "weChatSession";
        case ShareService::WeChatTimeline:
            return "weChatTimeline";
        case ShareService::SinaWeibo:
            return "sinaWeibo";
        case ShareService::QZone:
            return "qzone";
        case ShareService::QQ:
            return "qq";
        case ShareService::Mail:
            return "mail";
        case ShareService::SMS:
            return "sms";
    }
    return "unknown";
}

std::string displayName(ShareService service) {
    switch (service) {
        case ShareService::WeChatSession:
            return "微信好友";
        case ShareService::WeChatTimeline:
            return "微信朋友圈";
        case ShareService::SinaWeibo:
            return "新浪微博";
        case ShareService::QZone:
            return "QQ空间";
        case ShareService::QQ:
            return "QQ";
        case ShareService::Mail:
            return "邮件";
        case ShareService::SMS:
            return "短信";
    }
    return "";
}

// Coarser than displayName, so it can't tell services apart: both WeChat services give "微信", and
// QZone and QQ both give "QQ".
std::string clientName(ShareService service) {
    switch (service) {
        case ShareService::WeChatSession:
        case ShareService::WeChatTimeline:
            return "微信";
        case ShareService::SinaWeibo:
            return "新浪微博";
        case ShareService::QZone:
        case ShareService::QQ:
            return "QQ";
        case ShareService::Mail:
            return "邮件";
        case ShareService::SMS:
            return "短信";
    }
    return "";
}

}  // namespace kit

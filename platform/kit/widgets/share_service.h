#pragma once

#include <string>

namespace kit {

// Where a share can go. One WeChat registration gives two services: a chat
// with a friend and the timeline.
enum class ShareService { WeChatSession, WeChatTimeline, SinaWeibo, QZone, QQ, Mail, SMS };

// A stable identifier for dumps ("weChatSession").
const char* toString(ShareService service);
// The name the share sheet shows on the service's button ("微信好友").
std::string displayName(ShareService service);
// The application a share to the service goes through ("微信"), as error texts name it.
std::string clientName(ShareService service);

}  // namespace kit

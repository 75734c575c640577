#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/widgets/share_content.h"
#include "kit/widgets/share_hand_back.h"
#include "kit/widgets/share_registration.h"
#include "kit/widgets/share_result.h"
#include "kit/widgets/share_service.h"

namespace kit {

class ShareSheet;
class View;

// The social share kit: the application registers its key and the social
// services' credentials at launch, hands back the URLs the social
// applications open it with, and shares content through the kit's sheet.
//
// No social application exists on this machine and nothing is ever sent
// anywhere: picking a service on the sheet fails with ClientNotInstalled,
// unless a test scripted what the next pick answers. Tests read the
// registrations, the hand-backs and the last sheet (content, services,
// whether it shows), and call reset() between tests.
class ShareKit {
  public:
    static constexpr const char* kErrorDomain = "kit.share";
    enum ErrorCode : int { ClientNotInstalled = 1 };

    static ShareKit& shared();

    // ---- Registration, recorded in the order made.
    void registerApp(const std::string& appKey);
    void connectWeChat(const std::string& appId, const std::string& appSecret);
    void connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                          const std::string& redirectUri);
    void connectQZone(const std::string& appId, const std::string& appKey);
    void connectQQ(const std::string& appId);
    void connectMail();
    void connectSMS();
    const std::vector<ShareRegistration>& registrations() const { return registrations_; }
    // The services the registrations made available, in the order registered
    // (WeChat gives the chat, then the timeline); each once.
    std::vector<ShareService> registeredServices() const;

    // ---- Hand-back of the URLs social applications open this one with. A
    // URL is taken when its scheme is the callback scheme of a registered
    // service: WeChat's application id, "wb" and the Sina Weibo application
    // key, "qq" and the QZone or QQ application id (in any case). Answers
    // whether it was taken; every URL offered is recorded.
    bool handleOpenURL(const std::string& url, const std::weak_ptr<Object>& weChatDelegate = {});
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication,
                       const std::weak_ptr<Object>& weChatDelegate);
    const std::vector<ShareHandBack>& handBacks() const { return handBacks_; }

    // ---- Sharing. Shows a new sheet over `container`, or over the key window
    // when there is none, listing `services` (every registered service when
    // empty). The handler gets the result once, on the main loop.
    std::shared_ptr<ShareSheet> showShareActionSheet(const std::shared_ptr<View>& container,
                                                     std::vector<ShareService> services, ShareContent content,
                                                     bool statusBarTips, ShareHandler handler);
    // The sheet of the last share, ended or not; null before the first.
    const std::shared_ptr<ShareSheet>& lastSheet() const { return lastSheet_; }

    // ---- Tests: what the next pick of a service answers, once.
    void scriptSuccess();
    void scriptCancel();
    void scriptFailure(int code, std::string description);
    // What picking `service` answers: the scripted result (used up), else the
    // failure every service gives here.
    ShareResult answerFor(ShareService service);

    // Back to a fresh process: no registrations, hand-backs, sheet or script.
    void reset();

  private:
    ShareKit() = default;
    bool takes(const std::string& scheme) const;
    std::vector<ShareRegistration> registrations_;
    std::vector<ShareHandBack> handBacks_;
    std::shared_ptr<ShareSheet> lastSheet_;
    std::optional<ShareResult> script_;
};

}  // namespace kit

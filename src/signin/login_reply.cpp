/*
 * Turns a login into its request and a login reply into the current user, and stores on the device
 * what later logins need. A password login enciphers the typed text, sends it through
 * loginRequestParameters, then runs adoptLoginReply and the remember functions. The unlock paths
 * start from the account and cipher text that rememberLoginAccount stored. The functions share no
 * state of their own: what links them lies in AppDefaultUtil, the session and the current user.
 */
#include "signin/login_reply.h"

#include <algorithm>
#include <any>
#include <optional>

#include "common/encrypt_des.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "net/reply.h"
#include "screen/image_address.h"
#include "user/app_default_util.h"
#include "user/current_user.h"
#include "user/session.h"

namespace mw {

namespace {
// Every login announces itself as a phone of this type, whatever is stored.
constexpr const char* kLoginDeviceType = "2";

// In double precision: a balance of eight or more significant digits must
// keep its cents.
std::string twoDecimalAmount(const kit::Value& value) {
    // Rounds as printf does: 1234.5 becomes "1234.50".
    return kit::format("%.2f", replyDouble(value));
}
}  // namespace

kit::Parameters loginRequestParameters(const std::string& name, const std::string& cipherPassword) {
    // The push ids go along only as a pair; this client never registers
    // them, so in practice both travel empty.
    const auto pushIds = Session::installed().pushIds();
    return {
        {"OPT", "1"},
        {"body", ""},
        {"name", name},
        {"pwd", cipherPassword},
        {"userId", pushIds ? pushIds->userId : ""},
        {"channelId", pushIds ? pushIds->channelId : ""},
        {"deviceType", kLoginDeviceType},
    };
}

// Must be applied exactly once per typed password: loginRequestParameters passes its argument on
// unchanged, and the stored copy is already enciphered.
std::string loginCipherText(const std::string& typedPassword) {
    return encryptDES::encrypt3DES(typedPassword, cipherKey());
}

std::shared_ptr<UserInfo> userInfoFromLoginReply(const kit::Value& reply) {
    auto user = kit::make<UserInfo>();
    user->userName = replyText(reply["username"]);
    user->userImg = imageAddress(reply["headImg"]);
    user->userCreditRating = imageAddress(reply["creditRating"]);
    user->userLimit = replyText(reply["creditLimit"]);
    user->isVipStatus = replyText(reply["vipStatus"]);
    user->userId = replyText(reply["id"]);
    // Set here, not read from the reply, so the caller must have made sure that the login
    // succeeded before coming here.
    user->isLogin = "1";
    user->deviceType = kLoginDeviceType;
    user->accountAmount = twoDecimalAmount(reply["accountAmount"]);
    user->availableBalance = twoDecimalAmount(reply["availableBalance"]);
    user->isEmailStatus = kit::boolValue(reply["hasEmail"]);
    user->isMobileStatus = kit::boolValue(reply["hasMobile"]);
    user->mobile = replyText(reply["mobile"]);
    user->realName = replyText(reply["realName"]);
    user->identityId = replyText(reply["idcard"]);
    return user;
}

kit::Parameters unlockLoginParameters() {
    auto settings = AppDefaultUtil::sharedInstance();
    // This is the account as typed at the last remembered login, not the name the server answered
    // with. Whatever was never stored goes as empty text, and the request is still built.
    return loginRequestParameters(settings->getDefaultAccount().value_or(""),
                                  settings->getDefaultUserPassword().value_or(""));
}

std::shared_ptr<UserInfo> adoptLoginReply(const kit::Value& reply, LoginDeviceType deviceType) {
    auto user = userInfoFromLoginReply(reply);
    // Has to come before the user is made current and announced, so that observers never see the
    // "2" that userInfoFromLoginReply put there.
    if (deviceType == LoginDeviceType::LeftUnset) user->deviceType.reset();
    // Comes before the posts: an observer of either one that asks for the current user must find
    // the new one.
    setCurrentUser(user);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("update", user->userName ? std::any(*user->userName) : std::any());
    center.post("loginSuccess");
    return user;
}

std::vector<std::string> rememberLoginName(std::vector<std::string> names, const std::string& typedName) {
    // The list only grows, in the order of first use.
    if (std::find(names.begin(), names.end(), typedName) == names.end()) names.push_back(typedName);
    // Replaces the whole stored list even when nothing was added, so a caller passing an outdated
    // list would lose the names stored since.
    AppDefaultUtil::sharedInstance()->setDefaultNameList(names);
    return names;
}

bool rememberLoginAccount(const std::string& typedName, const std::string& cipherPassword,
                          const UserInfo& user) {
    auto settings = AppDefaultUtil::sharedInstance();
    settings->setDefaultUserName(user.userName);
    settings->setDefaultAccount(typedName);
    // The result is held back so that the avatar and device type are written even when the
    // password was not kept.
    const bool kept = settings->setDefaultUserPassword(cipherPassword);
    settings->setDefaultHeaderImageUrl(user.userImg);
    settings->setdeviceType(user.deviceType);
    return kept;
}

void rememberLogin(const std::string& typedName, const std::string& cipherPassword, const UserInfo& user) {
    // Reads the list afresh at this moment, which keeps the replacement in rememberLoginName from
    // dropping names.
    rememberLoginName(AppDefaultUtil::sharedInstance()->getDefaultNameList(), typedName);
    rememberLoginAccount(typedName, cipherPassword, user);
}

}  // namespace mw

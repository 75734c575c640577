#pragma once

#include <optional>
#include <string>

#include "kit/foundation/object.h"

namespace mw {

// The logged-in user. The application delegate holds the one current record;
// no record means nobody is logged in. A login builds a new record from its
// reply; screens that change one of these facts on the server change the
// current record in place. Texts start as nothing (distinct from empty: a
// reply may lack a key), the flags as NO. Never written to disk.
class UserInfo : public kit::Object {
  public:
    std::optional<std::string> userId;
    std::optional<std::string> mobile;
    std::optional<std::string> identityId;
    std::optional<std::string> realName;
    std::optional<std::string> userName;
    // Nothing sets or reads it.
    std::optional<std::string> userPwd;
    // Absolute addresses of the avatar and of the credit-rating picture.
    std::optional<std::string> userImg;
    std::optional<std::string> userCreditRating;
    // "1" while logged in.
    std::optional<std::string> isLogin;
    // As the server sent them.
    std::optional<std::string> userLimit;
    std::optional<std::string> isVipStatus;
    bool isTeleStatus = false;
    bool isPayPasswordStatus = false;
    bool isSecretStatus = false;
    bool isEmailStatus = false;
    bool isMobileStatus = false;
    // "2", the device type sent at login.
    std::optional<std::string> deviceType;
    // Two-decimal texts ("12.50").
    std::optional<std::string> accountAmount;
    std::optional<std::string> availableBalance;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The user's basic information as the profile loads it (operation 3) and
// edits it. Texts keep what the reply held (nothing for a missing or null
// member, a number in its "%@" form); integers read 0 when missing, null or
// not a number.
class AccountInfo {
  public:
    bool isAddBaseInfo = false;
    // Never negative.
    std::int64_t age = 0;
    std::int64_t carStatus = 0;
    std::optional<std::string> email;
    std::optional<std::string> cellPhone1;
    std::optional<std::string> cellPhone2;
    // An education id.
    std::int64_t higtestEdu = 0;
    std::int64_t housrseStatus = 0;
    std::optional<std::string> idNo;
    // A marital-status id.
    std::int64_t maritalStatus = 0;
    std::optional<std::string> msg;
    std::optional<std::string> randomCode1;
    std::optional<std::string> randomCode2;
    std::optional<std::string> realName;
    // A city id.
    std::int64_t registedPlaceCity = 0;
    // A province id; shown and edited, never sent.
    std::int64_t registedPlacePro = 0;
    // The sex as the server wrote it ("男", "女").
    std::optional<std::string> sex;
    // What a save sends: 0 unset, 1 男, 2 女.
    std::int64_t sexId = 0;

    // The record of an operation-3 reply.
    static AccountInfo fromReply(const kit::Value& reply);
    // 1 for "男", 2 for any other sex, 0 when none is set: a missing member
    // reads like a null one, so a save never turns "unset" into 女.
    static std::int64_t sexIdOf(const std::optional<std::string>& sex);
};

}  // namespace mw

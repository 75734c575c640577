/*
 * Turns a profile reply into a record, member by member, deriving the sex id from the text and
 * keeping the age from going below 0.
 */
#include "account/account_info.h"

#include <algorithm>

#include "net/reply.h"

namespace mw {

AccountInfo AccountInfo::fromReply(const kit::Value& reply) {
    AccountInfo info;
    info.realName = replyText(reply["realName"]);
    info.idNo = replyText(reply["idNo"]);
    info.cellPhone1 = replyText(reply["cellPhone1"]);
    info.cellPhone2 = replyText(reply["cellPhone2"]);
    info.email = replyText(reply["email"]);
    info.higtestEdu = replyInteger(reply["higtestEdu"]);
    info.housrseStatus = replyInteger(reply["housrseStatus"]);
    info.maritalStatus = replyInteger(reply["maritalStatus"]);
    info.registedPlaceCity = replyInteger(reply["registedPlaceCity"]);
    info.registedPlacePro = replyInteger(reply["registedPlacePro"]);
    info.sex = replyText(reply["sex"]);
    info.isAddBaseInfo = kit::boolValue(reply["isAddBaseInfo"]);
    // Needs info.sex, so it has to follow the line that reads it.
    info.sexId = sexIdOf(info.sex);
    // This key starts with a capital C, unlike its neighbours.
    info.carStatus = replyInteger(reply["CarStatus"]);
    // A reply of -3 becomes 0, which the form shows as not set.
    info.age = std::max<std::int64_t>(0, replyInteger(reply["age"]));
    return info;
}

std::int64_t AccountInfo::sexIdOf(const std::optional<std::string>& sex) {
    if (!sex) return 0;
    return *sex == "男" ? 1 : 2;
}

}  // namespace mw

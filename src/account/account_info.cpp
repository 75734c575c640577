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
    info.higtestEdu = kit::integerValue(reply["higtestEdu"]);
    info.housrseStatus = kit::integerValue(reply["housrseStatus"]);
    info.maritalStatus = kit::integerValue(reply["maritalStatus"]);
    info.registedPlaceCity = kit::integerValue(reply["registedPlaceCity"]);
    info.registedPlacePro = kit::integerValue(reply["registedPlacePro"]);
    info.sex = replyText(reply["sex"]);
    info.isAddBaseInfo = kit::boolValue(reply["isAddBaseInfo"]);
    info.sexId = sexIdOf(info.sex);
    info.carStatus = kit::integerValue(reply["CarStatus"]);
    info.age = std::max<std::int64_t>(0, kit::integerValue(reply["age"]));
    return info;
}

std::int64_t AccountInfo::sexIdOf(const std::optional<std::string>& sex) {
    if (!sex) return 0;
    return *sex == "男" ? 1 : 2;
}

}  // namespace mw

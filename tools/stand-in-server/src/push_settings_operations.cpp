/*
 * Keeps the demo lender's push choices in memory in the very form read sends them. The registered
 * handlers hold copies of the object that share choices_, so a write shows in the next read and
 * lasts only as long as the program. kKeys names the members of the reply and the parameters of
 * the write alike.
 */
#include "push_settings_operations.h"

#include "service_reply.h"

namespace standin {

// The keys are listed here by index, so a longer kKeys needs an entry here too, or read would lack
// it until the first write.
PushSettingsOperations::PushSettingsOperations(std::string demoUserId)
    : demoUserId_(std::move(demoUserId)),
      choices_(
          std::make_shared<nlohmann::json>(nlohmann::json{{kKeys[0], 1}, {kKeys[1], 1}, {kKeys[2], 1}})) {}

void PushSettingsOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    PushSettingsOperations(profile.value("id", std::string())).addTo(operations);
}

void PushSettingsOperations::addTo(OperationRegistry& operations) const {
    const PushSettingsOperations self = *this;
    operations.add(kRead, [self](const ServiceQuery& query, DemoAccount&) { return self.read(query); });
    operations.add(kWrite, [self](const ServiceQuery& query, DemoAccount&) { return self.write(query); });
}

nlohmann::json PushSettingsOperations::read(const ServiceQuery& query) const {
    // An empty profile id refuses everybody; otherwise a request with an empty "userId" would
    // match it.
    if (demoUserId_.empty() || query.value("userId") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    return ServiceReply::success(*choices_);
}

nlohmann::json PushSettingsOperations::write(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    // Filled apart from choices_, which is replaced only after the loop: "1", "0", "x" is refused
    // without the first two taking effect.
    nlohmann::json next = nlohmann::json::object();
    for (const char* key : kKeys) {
        const std::string value = query.value(key);
        if (value != "0" && value != "1")
            return ServiceReply::failure(ServiceReply::kRefused, "设置参数有误");
        // The request brings text, but the choice is stored as a number, as the constructor does.
        next[key] = value == "1" ? 1 : 0;
    }
    *choices_ = next;
    return ServiceReply::success({{"msg", "设置成功"}});
}

}  // namespace standin

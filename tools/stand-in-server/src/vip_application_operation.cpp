/*
 * Answers an application by checking the user first and the length second, and changes the account
 * only when both pass. install() works out the minimum once, in months, so the handler compares
 * like with like.
 */
#include "vip_application_operation.h"

#include <cctype>
#include <stdexcept>

#include "service_reply.h"

namespace standin {

namespace {

// 1 months, anything else years, as the fee terms say.
constexpr int kMonths = 1;

// The months of a length written as digits only; -1 for anything else.
long wholeMonths(const std::string& text) {
    // Six digits at most keep stol() within range. Signs, spaces and fractions are refused as
    // non-digits, so "-3" and "1.5" both give -1.
    if (text.empty() || text.size() > 6) return -1;
    for (const char c : text) {
        // The cast matters because isdigit() is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    }
    return std::stol(text);
}

}  // namespace

VipApplicationOperation::VipApplicationOperation(std::string demoUserId, long minimumMonths)
    : demoUserId_(std::move(demoUserId)), minimumMonths_(minimumMonths) {}

void VipApplicationOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kFeeTerms);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 151.json");
    const nlohmann::json terms = file->second.value("reply", nlohmann::json::object());
    const long length = terms.value("vipMinTimeLength", 0L);
    // A length of 1 is 1 month with type 1, but 12 months with another type or none.
    const long minimum = terms.value("vipMinTimeType", 0) == kMonths ? length : length * 12;
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    operations.add(kCode, VipApplicationOperation(profile.value("id", std::string()), minimum));
}

nlohmann::json VipApplicationOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    // The empty test keeps a request without an "id" from matching when the profile has none.
    if (demoUserId_.empty() || query.value("id") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const long months = wholeMonths(query.value("openTime"));
    // The first test catches -1 and 0 even when the fee terms set no minimum.
    if (months <= 0 || months < minimumMonths_)
        return ServiceReply::failure(ServiceReply::kRefused,
                                     "开通时间至少" + std::to_string(minimumMonths_) + "个月");
    account.setVipStatus("1");
    return ServiceReply::success({{"msg", "VIP 开通成功"}});
}

}  // namespace standin

/*
 * Answers queries about the demo lender's part in an auction and raises its bid. Both handlers
 * work on one JSON object of parts behind a shared pointer, so what raise writes is what details
 * reads next. Details finds a part by its key, while raise searches the parts for a member value
 * and changes nothing until its checks have passed.
 */
#include "assignee_bid_operations.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

double amountIn(const nlohmann::json& part, const char* key) {
    const auto value = part.find(key);
    // A missing or non-text amount counts as 0, as does text that amountOf cannot read, so a part
    // with no highest bid yet takes a first raise of anything above 0.
    if (value == part.end() || !value->is_string()) return 0;
    return amountOf(value->get<std::string>()).value_or(0);
}

}  // namespace

AssigneeBidOperations::AssigneeBidOperations(nlohmann::json assignments, std::string demoUserId)
    : assignments_(std::make_shared<nlohmann::json>(std::move(assignments))),
      demoUserId_(std::move(demoUserId)) {}

void AssigneeBidOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kDetails);
    // The null default makes a missing member fail the same test as one of the wrong type; the
    // lookup by key below relies on it.
    if (file == data.operations().end() || !file->second.value("assignments", nlohmann::json()).is_object())
        throw std::runtime_error("the data has no 55.json with \"assignments\"");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // Without a profile id the user stays empty, and raise then refuses everyone while details
    // still answers.
    const AssigneeBidOperations self(file->second["assignments"], profile.value("id", std::string()));
    operations.add(kDetails, [self](const ServiceQuery& query, DemoAccount&) { return self.details(query); });
    operations.add(kRaise, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.raise(query, account);
    });
}

nlohmann::json AssigneeBidOperations::details(const ServiceQuery& query) const {
    const auto part = assignments_->find(query.value("signId"));
    if (part == assignments_->end()) return refused("该债权不存在");
    return ServiceReply::success({{"assigneeWay", part->value("assigneeWay", 0)},
                                  {"collectCapital", part->value("collectCapital", "")},
                                  {"hightestBid", part->value("hightestBid", "")},
                                  {"offerPrice", part->value("offerPrice", "")}});
}

nlohmann::json AssigneeBidOperations::raise(const ServiceQuery& query, const DemoAccount& account) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");
    const std::string sign = query.value("sign");
    nlohmann::json* part = nullptr;
    for (auto& each : *assignments_) {
        // A part without a "sign" reads as empty here, so an empty query value must not be allowed
        // to match it.
        if (!sign.empty() && each.value("sign", "") == sign) part = &each;
    }
    if (part == nullptr) return refused("该债权不存在");
    if (part->value("status", 0) != 0) return refused("该债权已不在竞拍中");
    const std::optional<double> amount = amountOf(query.value("NewBid"));
    if (!amount) return refused("竞价金额格式错误");
    const double highest = amountIn(*part, "hightestBid");
    // An equal bid is refused too: with "1200.00" as the highest, "1200" fails and "1200.01"
    // passes, after which both members read "1200.01".
    if (*amount <= highest) return refused("新的竞价须高于竞拍最高价" + twoDecimals(highest) + "元");
    if (!account.isDealPassword(query.value("dealPwd"))) return refused("交易密码错误");

    (*part)["hightestBid"] = twoDecimals(*amount);
    (*part)["offerPrice"] = twoDecimals(*amount);
    return ServiceReply::success({{"msg", "加价成功"}});
}

}  // namespace standin

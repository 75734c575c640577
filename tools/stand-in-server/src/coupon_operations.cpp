/*
 * Pages through the lender's coupons and gives them away. install() reads the coupons and the
 * permitted recipients from the data, and addTo() registers handlers that hold copies of the
 * object. The copies share one coupon array, so the status give() writes is what list() sends
 * next.
 */
#include "coupon_operations.h"

#include <stdexcept>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// A page number from 1; anything else reads as page 1.
long couponPage(const std::string& value) {
    // Six digits at most keep std::stol within the range of a long, whatever the text.
    if (value.empty() || value.size() > 6) return 1;
    for (const char c : value) {
        if (c < '0' || c > '9') return 1;
    }
    const long page = std::stol(value);
    // Page 0 passes the digit test and is raised here; list() subtracts 1 and would otherwise
    // start from a negative index.
    return page < 1 ? 1 : page;
}

}  // namespace

CouponOperations::CouponOperations(nlohmann::json coupons, std::set<std::string> recipients,
                                   std::string demoUserId)
    : coupons_(std::make_shared<nlohmann::json>(std::move(coupons))),
      recipients_(std::move(recipients)),
      demoUserId_(std::move(demoUserId)) {}

void CouponOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kList);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 182.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    std::set<std::string> recipients;
    for (const auto& name : file->second.value("recipients", nlohmann::json::array()))
        recipients.insert(text(name));
    // Nobody gives a coupon to themselves.
    recipients.erase(data.account().value("name", std::string()));
    // Recipients may be named by user name or by phone, so both of the lender's own are taken out.
    recipients.erase(profile.value("mobile", std::string()));
    CouponOperations(file->second.value("coupons", nlohmann::json::array()), std::move(recipients),
                     profile.value("id", std::string()))
        .addTo(operations);
}

// The recipients and the lender's id are copied with each handler, which is enough as they do not
// change after construction.
void CouponOperations::addTo(OperationRegistry& operations) const {
    const CouponOperations self = *this;
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kGive, [self](const ServiceQuery& query, DemoAccount&) { return self.give(query); });
}

nlohmann::json CouponOperations::list(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_) return notTheLender();
    // Page 3 starts at index 40 and ends before 60. A page past the end gives an empty list, still
    // with the full total.
    const std::size_t from = static_cast<std::size_t>(couponPage(query.value("currPage")) - 1) * kPageSize;
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t i = from; i < coupons_->size() && i < from + kPageSize; ++i)
        rows.push_back((*coupons_)[i]);
    return ServiceReply::success({{"rateIncreaseList", rows}, {"total", std::to_string(coupons_->size())}});
}

// Checks the user, then the recipient, then the coupon; the first failure decides the message and
// leaves the coupons as they were.
nlohmann::json CouponOperations::give(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_) return notTheLender();
    if (!recipients_.contains(query.value("userName"))) {
        return ServiceReply::failure(ServiceReply::kRefused, "赠送的用户不存在");
    }
    const std::string id = query.value("rateIncrease");
    for (auto& coupon : *coupons_) {
        // An empty id matches no coupon and so ends at the last refusal.
        if (id.empty() || text(coupon.value("id", nlohmann::json())) != id) continue;
        const std::string status = text(coupon.value("status", nlohmann::json()));
        // State 3 is the one set below, so giving the same coupon twice is refused.
        if (status == "2" || status == "3")
            return ServiceReply::failure(ServiceReply::kRefused, "该加息劵不能赠送");
        // `coupon` is a reference into the shared array, so this changes the coupon itself and not
        // a copy.
        coupon["status"] = "3";
        return ServiceReply::success({{"msg", "赠送成功"}});
    }
    return ServiceReply::failure(ServiceReply::kRefused, "该加息劵不存在");
}

}  // namespace standin

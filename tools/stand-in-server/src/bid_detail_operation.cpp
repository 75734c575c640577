/*
 * Answers a bid's detail by joining two sources: prepared facts from the data, chosen by the
 * query, and the bid's live entry in the account's catalogue. The facts are laid down first and
 * the catalogue's figures written over them, so the live values win. The end time is counted from
 * the moment of construction, not from the request. A query without a user id gets the same
 * content passed on to a second layout.
 */
#include "bid_detail_operation.h"

#include <cstdio>
#include <string>

#include "data_file_operation.h"
#include "second_bid_detail.h"
#include "server_time.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

constexpr const char* kRemainSeconds = "remainSeconds";

// Catalogue figures may be text or numbers. Text that does not begin with a number makes stod
// throw.
double catalogueNumber(const nlohmann::json& text) {
    return text.is_string() ? std::stod(text.get<std::string>()) : text.get<double>();
}

long long millisecondsOf(std::chrono::system_clock::time_point moment) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

}  // namespace

// start_ is read through clock_, which works because the class declares clock_ before start_;
// members are initialised in that order.
BidDetailOperation::BidDetailOperation(nlohmann::json data, Clock clock)
    : data_(std::move(data)), clock_(std::move(clock)), start_(clock_()) {}

nlohmann::json BidDetailOperation::factsFor(const ServiceQuery& query) const {
    nlohmann::json facts = data_.value("reply", nlohmann::json::object());
    for (const auto& variant : data_.value("variants", nlohmann::json::array())) {
        if (DataFileOperation::matches(variant["when"], query)) {
            // A merge patch replaces the keys it names, merges nested objects and removes keys
            // given as null; the rest of the base reply stays. Only the first matching variant
            // applies, so their order in the data counts.
            facts.merge_patch(variant["reply"]);
            break;
        }
    }
    return facts;
}

nlohmann::json BidDetailOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string id = query.value("borrowId");
    const nlohmann::json* bid = account.findBid(id);
    if (bid == nullptr) return ServiceReply::failure(ServiceReply::kRefused, "该标的不存在");

    nlohmann::json reply = factsFor(query);
    const auto remain = std::chrono::seconds(reply.value(kRemainSeconds, 0LL));
    // An input for the end time only, taken out so that it does not reach the client. When missing
    // it counts as 0, and the bid ends at the server's start.
    reply.erase(kRemainSeconds);

    // An amount of "50000" with "12000" invested leaves "38000.00" open.
    const double amount = catalogueNumber((*bid)["amount"]);
    const double invested = catalogueNumber((*bid)["has_invested_amount"]);
    reply["borrowTitle"] = (*bid)["title"];
    reply["schedules"] = catalogueNumber((*bid)["loan_schedule"]);
    reply["borrowAmount"] = (*bid)["amount"];
    reply["annualRate"] = (*bid)["apr"];
    reply["period"] = (*bid)["period"];
    reply["periodUnit"] = (*bid)["period_unit"];
    reply["paymentMode"] = (*bid)["repay_name"];
    // The client reads the amount still open under this name.
    reply["hasinvestAmount"] = twoDecimals(amount - invested);
    reply["borrowid"] = id;
    reply["no"] = "MW" + id;
    reply["bidUserIdSign"] = borrowerSign(id);
    reply["bidIdSign"] = bidSign(id);
    reply["imageFilename"] = bid->value("image_filename", "");
    reply["currenttime"] = serverTimeText(clock_());
    // The same moment in every reply: with 3600 seconds it stays one hour after the start, while
    // "currenttime" moves on.
    reply["remainTime"] = {{"time", millisecondsOf(start_ + remain)}};
    reply["error"] = ServiceReply::kSuccess;
    // The one field where the data's own text is kept instead of overwritten.
    if (!reply.contains("msg")) reply["msg"] = "";
    // Runs last because reshape takes over the finished reply. It also gets the end as a time
    // point, beside the milliseconds already in the reply.
    if (!query.has("userId")) return SecondBidDetail::reshape(std::move(reply), *bid, start_ + remain);
    return reply;
}

}  // namespace standin

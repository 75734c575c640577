/*
 * Turns one item of the market's reply into a transfer ready for display. Time objects pass
 * through epochSecondsOf, which brings milliseconds to seconds, and are then measured against the
 * caller's `now`. A time that cannot be read leaves its fields at their defaults.
 */
#include "transfer/creditor_transfer.h"

#include <cmath>
#include <optional>

#include "common/clamped_seconds.h"
#include "kit/foundation/format.h"
#include "net/reply.h"

namespace mw {

namespace {

constexpr std::int32_t kDaySeconds = 86400;
constexpr std::int32_t kHourSeconds = 3600;
constexpr std::int32_t kMinuteSeconds = 60;

// An amount sent as a number or a numeric text; anything else reads as 0.
double amountOf(const kit::Value& value) {
    return value.isNumber() || value.isString() ? replyDouble(value) : 0;
}

}  // namespace

void CreditorTransfer::setMarketRemainingTime(double end, double now) {
    // Division and remainder cut toward zero, as the server's seconds do.
    const std::int32_t left = clampedSeconds(end - std::floor(now));
    // Also taken once the auction is over: 5 seconds past the end gives time "0" and sortTime -5.
    // The longer branch leaves sortTime and units untouched.
    if (left < kMinuteSeconds) {
        time = "0";
        sortTime = left;
        units = "秒";
        return;
    }
    // 93784 seconds leave 7384 after one day, then 184 after two hours, giving "1天2时3分"; the last
    // 4 seconds are dropped.
    const std::int32_t withinDay = left % kDaySeconds;
    time = kit::format("%d天%d时%d分", left / kDaySeconds, withinDay / kHourSeconds,
                       withinDay % kHourSeconds / kMinuteSeconds);
}

std::optional<double> epochSecondsOf(const kit::Value& time) {
    const kit::Value millis = time["time"];
    if (!millis.isNumber()) return std::nullopt;
    // Dividing as a double keeps the fraction: 1500 gives 1.5.
    return replyDouble(millis) / 1000;
}

CreditorTransfer CreditorTransfer::fromMarketItem(const kit::Value& item, double now) {
    CreditorTransfer transfer;
    transfer.title = displayText(item["title"]);
    transfer.content = displayText(item["transfer_reason"]);
    transfer.apr = displayText(item["apr"]);
    transfer.creditorId = replyInteger(item["id"]);
    transfer.isQuality = kit::boolValue(item["is_quality_debt"]);
    if (const auto end = epochSecondsOf(item["end_time"])) transfer.setMarketRemainingTime(*end, now);
    if (const auto repayment = epochSecondsOf(item["repayment_time"])) {
        // Each instant is floored before subtracting, so 100.9 and 50.2 give 50. A repayment date
        // already past comes out negative.
        transfer.repaytime = clampedSeconds(std::floor(*repayment) - std::floor(now));
    }
    transfer.principal = amountOf(item["debt_amount"]);
    transfer.minPrincipal = amountOf(item["transfer_price"]);
    transfer.currentPrincipal = amountOf(item["max_price"]);
    transfer.joinNumStr = displayText(item["join_times"]);
    return transfer;
}

}  // namespace mw

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One creditor-right transfer as the lists of transfers show it.
class CreditorTransfer {
  public:
    std::string title;
    // The reason given for the transfer.
    std::string content;
    std::string apr;
    // The time left: "%d天%d时%d分" in the market, a bare number of `units`
    // in the favourites; "0" once the auction is over or less than a minute
    // is left; empty when the reply gave no end.
    std::string time;
    std::string units;
    // The number of bids made, as the row shows it.
    std::string joinNumStr;
    // The transfer itself, which its detail screen loads.
    std::int64_t creditorId = 0;
    // The favourite record that keeps the transfer in the lender's favourites.
    std::int64_t attentionDebtId = 0;
    // Whole seconds left until the auction ends (negative once it has); the
    // market sets it only under a minute.
    std::int64_t sortTime = 0;
    // Whole seconds until the repayment date.
    std::int32_t repaytime = 0;
    // The principal to be collected, the auction's base price and the
    // highest bid so far.
    double principal = 0;
    double minPrincipal = 0;
    double currentPrincipal = 0;
    bool isQuality = false;

    // An item of the market's "list", read at `now` (seconds since 1970).
    // The remaining time is worked out once here and does not tick.
    static CreditorTransfer fromMarketItem(const kit::Value& item, double now);
    // Fills `time`, `sortTime` and `units` for an auction ending at `end`
    // (seconds since 1970) as the market shows it, both instants taken in
    // whole seconds.
    void setMarketRemainingTime(double end, double now);
};

// The seconds since 1970 of a time object's "time" (milliseconds, within a
// reply number's range); nothing when the object or its member is missing,
// null or not a number.
std::optional<double> epochSecondsOf(const kit::Value& time);

}  // namespace mw

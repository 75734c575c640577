#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One creditor-right transfer as the lists of transfers show it.
class CreditorTransfer {
  public:
    std::string title;
    // The reason given for the transfer.
    std::string content;
    std::string apr;
    // The time left, a whole number of `units` ("天", "时" or "分"); "0" once
    // the auction is over or less than a minute is left.
    std::string time;
    std::string units;
    // The number of bids made, as the row shows it.
    std::string joinNumStr;
    // The transfer itself, which its detail screen loads.
    std::int64_t creditorId = 0;
    // The favourite record that keeps the transfer in the lender's favourites.
    std::int64_t attentionDebtId = 0;
    // Whole seconds left until the auction ends (negative once it has).
    std::int64_t sortTime = 0;
    // Whole seconds until the repayment date.
    std::int32_t repaytime = 0;
    // The principal to be collected, the auction's base price and the
    // highest bid so far.
    double principal = 0;
    double minPrincipal = 0;
    double currentPrincipal = 0;
    bool isQuality = false;
};

}  // namespace mw

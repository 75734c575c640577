#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/json.h"

namespace mw {

// One row of the user's two creditor-right lists: a transfer the user put up
// (operation 45) or a right the user bids on or was offered (operation 53).
class DebtManagement {
  public:
    // The row `row` of a list reply. `timeKey` names the member that dates it
    // ("end_time" or "transaction_time"): an object whose "time" counts
    // milliseconds. A null time leaves the date empty and files the row under
    // the month ""; a missing one (or one that is no object) reads as time 0,
    // as an absent member reads as 0. `withSignId` also reads "signId".
    static DebtManagement fromRow(const kit::Value& row, std::string_view timeKey, bool withSignId);

    std::string titleName;
    std::int32_t status = 0;
    // "MM-dd" in the device's zone; empty for a null time.
    std::string endTime;
    // The month key that groups the row ("yyyy年MM月"), "" for a null time.
    std::string time1;
    std::int32_t type = 0;
    double transferPrice = 0;
    double maxOfferPrice = 0;
    std::string sign;
    std::string signId;
    std::string bidName;
};

}  // namespace mw

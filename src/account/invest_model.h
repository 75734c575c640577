#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the user's investments, as a row of the "我的投资" lists shows it.
// Amounts keep the reply's value (a number or its text; null when the row
// had none), since the row shows them as they came.
class InvestModel {
  public:
    // The lists by tab: 0 the tender records, 1 the bids being repaid, 2 the
    // repaid bids.
    static constexpr std::int64_t kTenderRecords = 0;
    static constexpr std::int64_t kBeingRepaid = 1;
    static constexpr std::int64_t kRepaid = 2;

    // A row of the list of `tab`; a row of any other tab gives a model with
    // nothing set. The repaid list stores its two times crosswise: the row's
    // "receive_time" becomes `returnedTime` (shown as the tender time) and its
    // "time" becomes `receiveTime`.
    static InvestModel fromRow(const kit::Value& row, std::int64_t tab);

    std::int64_t investId = 0;
    std::string name;
    // Set (possibly empty) only by the lists that send it.
    std::optional<std::string> investTime;
    kit::Json investAmount;
    kit::Json waitInterest;
    std::optional<std::string> returnedTime;
    // The repaid list's principal and interest received, to the cent.
    kit::Json receiveInterest;
    std::optional<std::string> receiveTime;
    std::int64_t period = 0;
    // 0 months, 1 days, -1 years.
    std::int64_t periodUnit = 0;
};

}  // namespace mw

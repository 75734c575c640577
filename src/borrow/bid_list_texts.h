#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

// What the borrower's bid lists show of a bid's figures.
namespace BidListTexts {

// The funding progress cut to a whole percent (toward zero): 99.9 is "99%".
std::string progressText(double loanSchedule);
// "24 期" for a period in months, days or years (already in months); no text
// for any other unit.
std::optional<std::string> periodText(std::int64_t period, std::int64_t periodUnit);
// The icon of a bid's status, from audit (0) to full repayment (5) and its
// failure and withdrawal states (-1 to -5); empty for any other status.
std::string statusImageName(std::int64_t status);

}  // namespace BidListTexts

}  // namespace mw

/*
 * Turns a bid's raw numbers into what a row shows: a percent text, a period text and an icon name.
 * The functions keep no state.
 */
#include "borrow/bid_list_texts.h"

#include <array>

#include "kit/foundation/format.h"

namespace mw::BidListTexts {

std::string progressText(double loanSchedule) {
    return kit::format("%d%%", static_cast<int>(loanSchedule));
}

std::optional<std::string> periodText(std::int64_t period, std::int64_t periodUnit) {
    if (periodUnit < -1 || periodUnit > 1) return std::nullopt;
    return kit::format("%ld %s", static_cast<long>(period), "期");
}

std::string statusImageName(std::int64_t status) {
    static constexpr std::array<const char*, 11> kImages{
        "borrow_state_revocation",   "borrow_state_badbids",     "borrow_state_loanedfail",
        "borrow_state_loanninglail", "borrow_state_auditfail",   "borrow_state_auditing",
        "borrow_state_beforeloan",   "borrow_state_fundraising", "borrow_state_waitingloan",
        "borrow_state_repaying",     "borrow_state_repayed"};
    if (status < -5 || status > 5) return {};
    // Adding 5 moves the range -5 to 5 onto the indexes 0 to 10: status 0 picks
    // "borrow_state_auditing" at index 5.
    return kImages[static_cast<std::size_t>(status + 5)];
}

}  // namespace mw::BidListTexts

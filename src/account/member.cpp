/*
 * Builds a Member from one reply row, reading the single time field twice so that the short and
 * the full join day come from the same moment.
 */
#include "account/member.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

Member Member::fromRow(const kit::Value& row) {
    Member member;
    member.name = displayText(row["name"]);
    member.dateTime = serverTimeText(row["time"], "MM-dd");
    member.registrationDate = serverTimeText(row["time"], "yyyy-MM-dd");
    member.loan = displayText(row["bid_amount"]);
    member.manage = displayText(row["invest_amount"]);
    member.bonus = displayText(row["cps_award"]);
    member.isActive = kit::boolValue(row["is_active"]);
    return member;
}

}  // namespace mw

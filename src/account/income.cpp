#include "account/income.h"

#include "net/reply.h"

namespace mw {

namespace {

std::string figure(const kit::Value& value) {
    return replyText(value).value_or("0");
}

}  // namespace

Income Income::fromRow(const kit::Value& row) {
    Income record;
    record.dateTime = replyText(row["year"]);
    record.incomeMember = figure(row["spread_user_account"]);
    record.yseMember = figure(row["effective_user_account"]);
    record.noMember = figure(row["invalid_user_account"]);
    record.cpsBonus = figure(row["cps_reward"]);
    return record;
}

}  // namespace mw

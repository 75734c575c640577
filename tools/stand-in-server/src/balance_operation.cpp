/*
 * Reads both figures from the account on each call and keeps no copy; the query plays no part.
 */
#include "balance_operation.h"

#include <cstdio>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

nlohmann::json BalanceOperation::operator()(const ServiceQuery&, DemoAccount& account) const {
    return ServiceReply::success({{"account_sum", twoDecimals(account.accountAmount())},
                                  {"back_amount", twoDecimals(account.availableBalance())}});
}

}  // namespace standin

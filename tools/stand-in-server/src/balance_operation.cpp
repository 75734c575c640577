#include "balance_operation.h"

#include <cstdio>

#include "service_reply.h"

namespace standin {

namespace {

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

nlohmann::json BalanceOperation::operator()(const ServiceQuery&, DemoAccount& account) const {
    return ServiceReply::success({{"account_sum", twoDecimals(account.accountAmount())},
                                  {"back_amount", twoDecimals(account.availableBalance())}});
}

}  // namespace standin

/*
 * Builds the terms of one bid in layers: live values from the account first, then the data file's
 * common reply, then the first variant that matches the bid. Each layer overrides the one before,
 * and the number of open shares is worked out last from the result. Nothing is cached, so a tender
 * written to the account shows in the next call.
 */
#include "tender_terms.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "data_file_operation.h"
#include "service_query.h"
#include "value_text.h"

namespace standin {

namespace {

// The term as the tender screen reads it: the count and the unit's last character.
std::string deadline(const nlohmann::json& bid) {
    // Unit "0" counts months, "-1" years and anything else days: a period of "12" with unit "0"
    // reads "12个月".
    const std::string unit = bid.value("period_unit", "0");
    const std::string count = bid.value("period", "");
    if (unit == "0") return count + "个月";
    if (unit == "-1") return count + "年";
    return count + "天";
}

}  // namespace

TenderTerms::TenderTerms(nlohmann::json data) : data_(std::move(data)) {}

// stod takes the leading number of a text and ignores the rest, so "12.5%" gives 12.5. Text
// without a number, or one out of range, throws and becomes 0, as do null and other types; callers
// rely on this for missing fields.
double TenderTerms::number(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return 0;
    try {
        return std::stod(value.get<std::string>());
    } catch (const std::exception&) {
        return 0;
    }
}

// A missing "minTenderedSum" counts as 0, so such terms are sold in shares as well.
bool TenderTerms::soldInShares(const nlohmann::json& terms) {
    return number(terms.value("minTenderedSum", nlohmann::json())) < 1;
}

std::optional<nlohmann::json> TenderTerms::termsFor(const std::string& borrowId, DemoAccount& account) const {
    const nlohmann::json* bid = account.findBid(borrowId);
    if (bid == nullptr) return std::nullopt;
    const double amount = number((*bid)["amount"]);
    const double invested = number(bid->value("has_invested_amount", nlohmann::json()));
    // Held at 0 or above, so a bid invested beyond its amount reads as full.
    const double open = std::max(0.0, amount - invested);

    nlohmann::json terms = {
        {"availableBalance", twoDecimals(account.availableBalance())},
        {"accountAmount", twoDecimals(account.accountAmount())},
        {"title", bid->value("title", "")},
        {"deadline", deadline(*bid)},
        {"period", bid->value("period", "")},
        {"unit", bid->value("period_unit", "0")},
        {"annualRate", bid->value("apr", "")},
        {"paymentMode", bid->value("repay_name", "")},
        {"borrowAmount", twoDecimals(amount)},
        {"InvestmentAmount", twoDecimals(invested)},
        {"needAmount", twoDecimals(open)},
    };
    // A merge patch replaces the keys it names and removes those it gives as null, so the file can
    // also override the live values set above.
    if (data_.contains("reply")) terms.merge_patch(data_["reply"]);
    // Variants are matched against "borrowId" alone, so the other fields of a request have no
    // influence and both operations get the same terms for a bid.
    const ServiceQuery query = ServiceQuery::of({{"borrowId", borrowId}});
    for (const auto& variant : data_.value("variants", nlohmann::json::array())) {
        if (DataFileOperation::matches(variant["when"], query)) {
            terms.merge_patch(variant["reply"]);
            break;
        }
    }
    // Must follow the merges, as the minimum and the share price may come from the file. With 1050
    // open and shares of 100 it gives 10, the part share being dropped; a price of 0 or none gives
    // 0 instead of a division by zero.
    if (soldInShares(terms)) {
        const double share = number(terms.value("averageInvestAmount", nlohmann::json()));
        terms["needAccount"] = share > 0 ? static_cast<long long>(std::floor(open / share)) : 0;
    }
    return terms;
}

}  // namespace standin

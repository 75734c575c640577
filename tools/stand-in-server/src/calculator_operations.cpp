/*
 * Computes three calculators from the query's texts and keeps no state between calls. number(),
 * positive() and way() answer nothing for unusable text, and each calculator refuses at the first
 * value that fails its checks. Money is carried as unrounded doubles and rounded only on its way
 * into the reply, so rounding does not pile up over a schedule. The net value alone also asks for
 * the demo user's id, which install() captures in its handler.
 */
#include "calculator_operations.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

enum Way { kEqualInstalments = 1, kInterestFirst = 2, kAllAtEnd = 3, kQuarterlyInterest = 4 };

// A number written whole as decimal text (blanks around it allowed); nothing otherwise.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    while (*end == ' ') ++end;
    // Refuses leftovers such as the x in "12x", and also "inf" and "nan", which strtod accepts as
    // numbers.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> positive(const std::string& text) {
    const auto value = number(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

double cents(double value) {
    return std::round(value * 100) / 100;
}

std::optional<int> way(const std::string& text) {
    const auto value = number(text);
    // The range is tested on the double before the cast, since converting a value that int cannot
    // hold is undefined. "2.5" and "5" both answer nothing.
    if (!value || *value != std::floor(*value) || *value < static_cast<double>(kEqualInstalments) ||
        *value > static_cast<double>(kQuarterlyInterest))
        return std::nullopt;
    return static_cast<int>(*value);
}

// The payment of each of `months` equal instalments on `principal` at the monthly rate.
double instalment(double principal, double monthlyRate, int months) {
    // At a zero rate growth is 1 and the formula below would divide 0 by 0.
    if (monthlyRate == 0) return principal / months;
    const double growth = std::pow(1 + monthlyRate, months);
    // For 1200 over 12 months at 0.01 a month, growth is about 1.1268 and the payment about
    // 106.62.
    return principal * monthlyRate * growth / (growth - 1);
}

nlohmann::json refuse(const std::string& message) {
    return ServiceReply::failure(ServiceReply::kRefused, message);
}

// These bounds keep the later casts to int in range and the schedule at 600 rows or fewer.
constexpr int kMaxMonths = 600;
constexpr int kMaxDays = 3650;

}  // namespace

void CalculatorOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const std::string demoUserId =
        data.account().value("profile", nlohmann::json::object()).value("id", std::string());
    operations.add(kTenderYield, [](const ServiceQuery& query, DemoAccount&) { return tenderYield(query); });
    operations.add(kLoanCost, [](const ServiceQuery& query, DemoAccount&) { return loanCost(query); });
    operations.add(kNetValue, [demoUserId](const ServiceQuery& query, DemoAccount&) {
        return netValue(query, demoUserId);
    });
}

nlohmann::json CalculatorOperations::tenderYield(const ServiceQuery& query) {
    const auto amount = positive(query.value("amount"));
    if (!amount) return refuse("请输入正确的投标金额");
    const auto apr = number(query.value("apr"));
    if (!apr || *apr < 0 || *apr > 100) return refuse("请输入正确的年利率");
    const auto term = positive(query.value("deadline"));
    if (!term || *term != std::floor(*term) || *term > kMaxMonths) return refuse("请输入正确的投标期限");
    const auto repayType = way(query.value("repayType"));
    if (!repayType) return refuse("请选择还款方式");
    double reward = 0;
    // awardScale wins when both are sent, and a bad one is refused without falling back to bonus.
    // It is a factor, not a percentage: 0.02 on 1000 adds 20.
    if (query.has("awardScale")) {
        const auto ratio = number(query.value("awardScale"));
        if (!ratio || *ratio < 0) return refuse("奖励比例有误");
        reward = *amount * *ratio;
    } else if (query.has("bonus")) {
        const auto bonus = number(query.value("bonus"));
        if (!bonus || *bonus < 0) return refuse("奖励金额有误");
        reward = *bonus;
    }
    const int months = static_cast<int>(*term);
    // apr is a yearly percentage, so 12 becomes 12 / 1200 = 0.01 a month.
    const double monthlyRate = *apr / 1200;
    double payment = 0;
    // Simple interest on the full amount, kept by each way except equal instalments, which
    // replaces it: 10000 at 0.01 for 6 months gives 600.
    double interest = *amount * monthlyRate * months;
    switch (*repayType) {
        case kEqualInstalments:
            payment = instalment(*amount, monthlyRate, months);
            interest = payment * months - *amount;
            break;
        case kInterestFirst:
            // Only the interest is shown as the payment; the principal due at the end is not part
            // of it.
            payment = *amount * monthlyRate;
            break;
        case kAllAtEnd:
            payment = *amount + interest;
            break;
        // way() lets only 1 to 4 through, so this is kQuarterlyInterest, with three months'
        // interest as the payment.
        default:
            payment = *amount * monthlyRate * 3;
            break;
    }
    // The reward raises the sum but leaves monPay as it is.
    return ServiceReply::success(
        {{"msg", ""}, {"monPay", cents(payment)}, {"sum", twoDecimals(interest + reward)}});
}

nlohmann::json CalculatorOperations::loanCost(const ServiceQuery& query) {
    const auto principal = positive(query.value("borrowSum"));
    if (!principal) return refuse("请输入正确的借款金额");
    const auto rate = number(query.value("yearRate"));
    if (!rate || *rate < 0 || *rate > 100) return refuse("请输入正确的年利率");
    const bool inDays = query.value("isDay") == "1";
    const auto term = positive(query.value("borrowTime"));
    // The unit picks the limit, so a term of 700 passes in days and is refused in months.
    if (!term || *term != std::floor(*term) || *term > (inDays ? kMaxDays : kMaxMonths))
        return refuse("请输入正确的借款期限");
    const auto repayWay = way(query.value("repayWay"));
    if (!repayWay) return refuse("请选择还款方式");

    const double monthlyRate = *rate / 1200;
    const int periods = static_cast<int>(*term);
    nlohmann::json list = nlohmann::json::array();
    double payment = 0;
    double total = 0;
    // A term in days is settled in one payment whatever repayWay says, though repayWay must still
    // be valid.
    if (inDays || *repayWay == kAllAtEnd) {
        // One payment at the end: interest by the day or by the month.
        const double interest =
            inDays ? *principal * *rate / 100 / 360 * periods : *principal * monthlyRate * periods;
        // By the day the year counts 360 days: 3600 at 10 percent for 30 days costs 3600 * 10 /
        // 100 / 360 * 30 = 30, so 3630 is paid.
        payment = *principal + interest;
        total = payment;
        list.push_back({{"monPay", cents(payment)}, {"stillPay", 0}});
    } else if (*repayWay == kEqualInstalments) {
        payment = instalment(*principal, monthlyRate, periods);
        total = payment * periods;
        // stillPay is what remains after payment k, so the last row shows 0.
        for (int k = 1; k <= periods; ++k)
            list.push_back({{"monPay", cents(payment)}, {"stillPay", cents(payment * (periods - k))}});
    } else {
        // Interest every month (or quarter), the principal with the last one.
        const int step = *repayWay == kQuarterlyInterest ? 3 : 1;
        const double interest = *principal * monthlyRate * step;
        // Rounds up so that a started quarter gets its own payment: 7 months give (7 + 2) / 3 = 3.
        const int count = (periods + step - 1) / step;
        // monPay reports the regular interest payment; the larger final one appears only in the
        // list.
        payment = interest;
        total = *principal + interest * count;
        double owed = total;
        // For 1200 at 12 percent over 3 months, interest is 12 and the total 1236. The rows pay
        // 12, 12 and 1212, leaving 1224, 1212 and 0.
        for (int k = 1; k <= count; ++k) {
            const double due = k == count ? *principal + interest : interest;
            owed -= due;
            // Repeated subtraction can end slightly below zero, which max() turns into 0.
            list.push_back({{"monPay", cents(due)}, {"stillPay", cents(std::max(0.0, owed))}});
        }
    }
    // monRate goes out as an unrounded fraction, 0.01 for a yearly 12, because two decimals would
    // spoil most rates.
    return ServiceReply::success({{"msg", ""},
                                  {"monPay", cents(payment)},
                                  {"monRate", monthlyRate},
                                  {"allPay", cents(total)},
                                  {"list", list}});
}

nlohmann::json CalculatorOperations::netValue(const ServiceQuery& query, const std::string& demoUserId) {
    if (demoUserId.empty() || query.value("id") != demoUserId) return refuse("请先登录");
    const auto balance = number(query.value("balance"));
    const auto receive = number(query.value("receive"));
    const auto pay = number(query.value("pay"));
    // The emptiness tests come first so that no empty optional is dereferenced. Zero is accepted
    // for all three.
    if (!balance || !receive || !pay || *balance < 0 || *receive < 0 || *pay < 0)
        return refuse("请输入正确值");
    // The result stops at zero: 500 + 200 - 900 gives 0, not -200.
    return ServiceReply::success(
        {{"msg", ""}, {"amount", twoDecimals(std::max(0.0, *balance + *receive - *pay))}});
}

}  // namespace standin

/*
 * Turns a loan's term into two figures, the simple interest and the number of monthly instalments,
 * and lets the repayment type choose which of them gives the answer.
 */
#include "borrow/interest_estimate.h"

#include <cmath>

namespace mw {

std::optional<double> interestEstimate(double periods, std::int64_t units, double apr, double amount,
                                       std::int64_t repaymentType) {
    const double monthlyRate = apr / 12 / 100;
    double simpleInterest = 0;
    double instalments = 0;
    switch (units) {
        case 1:
            simpleInterest = apr / 360 / 100 * periods * amount;
            instalments = 1;
            break;
        case 0:
            simpleInterest = monthlyRate * periods * amount;
            instalments = periods;
            break;
        case -1:
            simpleInterest = apr / 100 * periods * amount;
            instalments = periods * 12;
            break;
        default:
            break;
    }
    if (repaymentType == 2 || repaymentType == 3) return simpleInterest;
    if (repaymentType != 1 || apr == 0 || instalments == 0) return std::nullopt;
    // For 12 months at 12 percent on 10000 the monthly rate is 0.01, growth about 1.1268 and an
    // instalment about 888.49, so the interest comes to about 661.85.
    const double growth = std::pow(1 + monthlyRate, instalments);
    const double instalment = monthlyRate * amount * growth / (growth - 1);
    return instalments * instalment - amount;
}

}  // namespace mw

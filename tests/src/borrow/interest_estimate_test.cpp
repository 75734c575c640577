#include "borrow/interest_estimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace mw {
namespace interest_estimate_test {
namespace {

constexpr std::int64_t kYear = -1;
constexpr std::int64_t kMonth = 0;
constexpr std::int64_t kDay = 1;

TEST(InterestEstimate, EveryUnitAndTypeAgainstTheFiguresABorrowerPays) {
    struct Case {
        const char* name;
        double periods;
        std::int64_t units;
        double apr;
        double amount;
        std::int64_t type;
        std::optional<double> interest;  // nothing: the label keeps its text
    };
    const Case cases[] = {
        // Simple interest.
        {"6 months at 12%", 6, kMonth, 12, 10000, 2, 600.00},
        {"30 days at 12%", 30, kDay, 12, 10000, 3, 100.00},
        {"1 year at 12%", 1, kYear, 12, 10000, 2, 1200.00},
        {"3 months at 10%", 3, kMonth, 10, 5000, 3, 125.00},
        // Equal monthly instalments, in double precision: single precision
        // gives 661.87, 13035.12, 2189.99 for the first three.
        {"12 months at 12%", 12, kMonth, 12, 10000, 1, 661.8546414010},
        {"24 months at 13.5%", 24, kMonth, 13.5, 88888, 1, 13035.2784062972},
        {"12 months at 7.2%", 12, kMonth, 7.2, 55555, 1, 2190.4048257355},
        {"a year is 12 instalments", 1, kYear, 12, 10000, 1, 661.8546414010},
        {"3 years at 18%", 3, kYear, 18, 100000, 1, 30148.6239293013},
        // Any number of days counts as one month's instalment.
        {"30 days, one instalment", 30, kDay, 12, 10000, 1, 100.00},
        {"7 days, one instalment", 7, kDay, 12, 10000, 1, 100.00},
        // A zero rate: simple interest is nothing, instalments have no value.
        {"rate 0, type 1", 6, kMonth, 0, 10000, 1, std::nullopt},
        {"rate 0, type 2", 6, kMonth, 0, 10000, 2, 0.0},
        {"rate 0, type 3", 30, kDay, 0, 10000, 3, 0.0},
        // No period yet: no instalment to divide by.
        {"0 months, type 1", 0, kMonth, 12, 10000, 1, std::nullopt},
        {"0 years, type 1", 0, kYear, 12, 10000, 1, std::nullopt},
        {"0 months, type 2", 0, kMonth, 12, 10000, 2, 0.0},
        // No way chosen yet, or a way past the third.
        {"type 0", 6, kMonth, 12, 10000, 0, std::nullopt},
        {"type 4", 6, kMonth, 12, 10000, 4, std::nullopt},
        // A unit the form never sends.
        {"unknown unit, type 2", 6, 7, 12, 10000, 2, 0.0},
        {"unknown unit, type 1", 6, 7, 12, 10000, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto interest = interestEstimate(c.periods, c.units, c.apr, c.amount, c.type);
        ASSERT_EQ(interest.has_value(), c.interest.has_value());
        if (c.interest) {
            EXPECT_NEAR(*interest, *c.interest, 1e-6);
        }
    }
}

}  // namespace
}  // namespace interest_estimate_test
}  // namespace mw

/*
 * Checks how long a passed security step stays usable. The test hands in each moment itself, so
 * nothing waits on a real clock. One object goes through the whole life of a step: not yet passed,
 * passed at a known start, asked about at chosen offsets, then used up.
 */
#include "security_checks.h"

#include <gtest/gtest.h>

namespace standin {
namespace security_checks_test {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(SecurityChecks, AStepAllowsItsChangeForTenMinutesUntilUsedUp) {
    const SecurityChecks::TimePoint start{std::chrono::hours(1000)};
    SecurityChecks checks;
    EXPECT_FALSE(checks.passedLately(SecurityChecks::Step::SafeQuestions, start));

    checks.passed(SecurityChecks::Step::SafeQuestions, start);
    // The window includes its end: exactly ten minutes still counts, one second more does not.
    EXPECT_TRUE(checks.passedLately(SecurityChecks::Step::SafeQuestions, start + minutes(10)));
    EXPECT_FALSE(checks.passedLately(SecurityChecks::Step::SafeQuestions, start + minutes(10) + seconds(1)));
    // A clock that went back proves nothing.
    EXPECT_FALSE(checks.passedLately(SecurityChecks::Step::SafeQuestions, start - seconds(1)));
    // Steps are apart.
    EXPECT_FALSE(checks.passedLately(SecurityChecks::Step::SmsCode, start));

    // One minute after the pass is well inside the window, so only the using up can explain the
    // refusal below.
    checks.usedUp(SecurityChecks::Step::SafeQuestions);
    EXPECT_FALSE(checks.passedLately(SecurityChecks::Step::SafeQuestions, start + minutes(1)));
}

}  // namespace
}  // namespace security_checks_test
}  // namespace standin

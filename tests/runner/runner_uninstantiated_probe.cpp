// A program with a parameterised suite that is never instantiated. GoogleTest
// adds a test of its own for it,
// GoogleTestVerification.UninstantiatedParameterizedTestSuite<NeverInstantiated>,
// whose name holds brackets that no test written with its macros can, and
// which this GoogleTest fails. It is a failed test like any other: it did not
// end the process, and the program itself did nothing wrong.
#include <gtest/gtest.h>

namespace runner_uninstantiated_probe {

class NeverInstantiated : public ::testing::TestWithParam<int> {};

TEST_P(NeverInstantiated, NeverRuns) {
    SUCCEED();
}

TEST(UninstantiatedProbe, Passes) {
    SUCCEED();
}

}  // namespace runner_uninstantiated_probe

// A program whose failing tests are rows of parameterised and typed suites:
// GoogleTest names such a failure with ", where GetParam() = ..." (or
// TypeParam) before its time. Its parameters print a ";" and an unclosed
// bracket, which must not break the reading of the listing or of the
// results. A failing row is a failed test like any other: the process goes
// on and the test after the rows runs in it.
#include <gtest/gtest.h>

#include <string>

namespace runner_parameterised_probe {

class RowProbe : public ::testing::TestWithParam<std::string> {};

TEST_P(RowProbe, IsNotTheBadRow) {
    EXPECT_NE(GetParam(), "bad;[row");
}

INSTANTIATE_TEST_SUITE_P(Rows, RowProbe, ::testing::Values("good", "bad;[row", "also good"));

template <typename T>
class TypedProbe : public ::testing::Test {};

using ProbedTypes = ::testing::Types<int, char>;
TYPED_TEST_SUITE(TypedProbe, ProbedTypes);

TYPED_TEST(TypedProbe, IsFourBytes) {
    EXPECT_EQ(sizeof(TypeParam), 4u);
}

TEST(AfterTheRows, Passes) {
    SUCCEED();
}

}  // namespace runner_parameterised_probe

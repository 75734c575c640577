// A program whose test passes but whose global environment's tear-down fails:
// GoogleTest exits 1 after every test has passed.
#include <gtest/gtest.h>

namespace runner_environment_tear_down_probe {

class FailingTearDown : public ::testing::Environment {
  public:
    void TearDown() override { FAIL() << "the environment's tear-down fails on purpose"; }
};
// The test main's RUN_ALL_TESTS() runs it; GoogleTest owns and deletes it.
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new FailingTearDown);

TEST(EnvironmentTearDownProbe, Passes) {
    SUCCEED();
}

}  // namespace runner_environment_tear_down_probe

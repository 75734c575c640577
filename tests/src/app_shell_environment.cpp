// The application installs its shell as its delegate is made. Many screens are
// tested without one, so every test program that links the client installs
// the same shell before its first test, as the old direct calls needed none.
#include <gtest/gtest.h>

#include "app/app_shell.h"

namespace mw::app_shell_environment {
namespace {

class AppShellEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { installAppShell(); }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const kAppShellEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppShellEnvironment);

}  // namespace
}  // namespace mw::app_shell_environment

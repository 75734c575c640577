// Every program that shows the client's screens links this: each of its
// tests starts with none of the roles installed, so that a test which uses
// one without installing it fails, naming it, instead of reading as "nobody
// signed in" after whatever an earlier test left.
#include "src/test_roles.h"

#include <gtest/gtest.h>

#include "app/app_roles.h"
#include "screen/screen_factory.h"

namespace mw::testing {

std::shared_ptr<TestSession> installTestSession(std::shared_ptr<UserInfo> user) {
    auto session = std::make_shared<TestSession>();
    session->user = std::move(user);
    Session::install(session);
    return session;
}

std::shared_ptr<UserInfo> userWithId(const std::string& id) {
    auto user = kit::make<UserInfo>();
    user->userId = id;
    return user;
}

std::shared_ptr<TestNavigator> installTestNavigator() {
    auto navigator = std::make_shared<TestNavigator>();
    Navigator::install(navigator);
    return navigator;
}

void installApplicationRoles() {
    installAppRoles();
}

namespace {

// The change ledger speaks and asks for the signed-in user as in the
// application from the first test on, whether or not a test makes a delegate.
class LedgerWired : public ::testing::Environment {
  public:
    void SetUp() override { wireChangeLedger(); }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const kLedgerWired =
    ::testing::AddGlobalTestEnvironment(new LedgerWired);

class RolesUninstalled : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        Session::uninstall();
        Navigator::uninstall();
        ScreenFactory::uninstall();
    }
};

// gtest owns the listener it is given.
[[maybe_unused]] ::testing::TestEventListener* const kRolesUninstalled = [] {
    auto* listener = new RolesUninstalled;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

}  // namespace
}  // namespace mw::testing

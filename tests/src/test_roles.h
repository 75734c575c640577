#pragma once

#include <memory>
#include <string>

#include "src/test_navigator.h"
#include "src/test_session.h"

namespace mw::testing {

// Each test starts with no session, navigator or screen factory installed (a
// use of one then throws, naming it), and installs those it uses: a test's
// own, or the application's as making an AppDelegate installs them.

// A new TestSession, installed; signed in as `user` when one is given.
std::shared_ptr<TestSession> installTestSession(std::shared_ptr<UserInfo> user = nullptr);
// A user with nothing but an id, to sign in with.
std::shared_ptr<UserInfo> userWithId(const std::string& id);
// A new TestNavigator, installed.
std::shared_ptr<TestNavigator> installTestNavigator();
// The application's session, navigator and screen factory, without making a
// delegate (so nobody is signed in until one is made and given a user).
void installApplicationRoles();

// installApplicationRoles() as a fixture's member is made: the first member of
// a fixture whose screens the test shows the application's way.
struct ApplicationRoles {
    ApplicationRoles() { installApplicationRoles(); }
};

}  // namespace mw::testing

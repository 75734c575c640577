#include <gtest/gtest.h>

#include <memory>

#include "app/app_delegate.h"
#include "app/app_roles.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "start_up_fixture.h"

namespace mw {
namespace ledger_may_tell_test {
namespace {

class LedgerMayTellTest : public testing::StartUpTest {};

// The ledger's words about a change wait until the person can see them: not
// in the background, not over a lock, and not over the gesture set-up a
// login leads to (its end, the main container, tells them).
TEST_F(LedgerMayTellTest, AnOutcomeWaitsForAScreenThePersonSees) {
    rememberLaunched();
    launch();
    advance(1);
    EXPECT_TRUE(ledgerMayTell()) << "the main container";

    // A login's gesture set-up, as the login pushes it.
    auto setup = kit::make<kit::NavigationController>(kit::make<FristGestureLockViewController>());
    root()->presentViewController(setup, false);
    advance(1);
    EXPECT_FALSE(ledgerMayTell()) << "the gesture set-up after a login";
    setup->dismissViewController(false);
    advance(1);
    EXPECT_TRUE(ledgerMayTell()) << "the set-up gone";

    app.resignActive();
    EXPECT_FALSE(ledgerMayTell()) << "in the background";
    app.becomeActive();
    kit::ScreenLock::shared().engage(kit::make<kit::ViewController>(), "10086");
    EXPECT_FALSE(ledgerMayTell()) << "behind a lock";
    kit::ScreenLock::shared().reset();
    EXPECT_TRUE(ledgerMayTell());
}

}  // namespace
}  // namespace ledger_may_tell_test
}  // namespace mw

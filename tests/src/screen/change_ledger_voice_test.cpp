#include "screen/change_ledger_voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/view_controller.h"

namespace mw {
namespace change_ledger_voice_test {
namespace {

class ChangeLedgerVoiceTest : public kit::testing::TestCase {
  protected:
    ~ChangeLedgerVoiceTest() override {
        kit::ScreenLock::shared().reset();
        kit::AlertView::reset();
    }

    // The ledger's question "…仍要提现吗？", counting each way it ends.
    void ask() {
        voice.confirm(
            "提现结果未知", "上一笔提现（100元）结果未知。仍要提现吗？", "仍要提现", [this] { ++again; },
            [this] { ++declined; });
        ASSERT_NE(kit::AlertView::topAlert(), nullptr);
        question = kit::AlertView::topAlert();
    }

    ChangeLedger::Voice voice = changeLedgerVoice();
    std::shared_ptr<kit::AlertView> question;
    std::shared_ptr<kit::ViewController> lock = kit::make<kit::ViewController>();
    int again = 0;
    int declined = 0;
};

// A question whose change settled is taken away with its "no", wherever it
// is: up, or waiting under a lock (given back after the unlock, it would ask
// about a change already settled, and its yes would send it again). A lock
// that ends for someone else lets it go declined too; each question ends
// once, by one of its ways.
TEST_F(ChangeLedgerVoiceTest, AQuestionEndsOnceWhetherUpOrWaitingUnderTheLock) {
    const struct {
        const char* how;
        bool locked;
        std::function<void()> end;
        int again;
        int declined;
    } cases[] = {
        {"taken away while up", false, [this] { voice.unask(); }, 0, 1},
        {"taken away while it waits under the lock", true, [this] { voice.unask(); }, 0, 1},
        {"let go by a lock that ended for someone else", true,
         [this] { kit::ScreenLock::shared().releaseTo(*lock, "20002"); }, 0, 1},
        {"answered yes after the owner's unlock", true,
         [this] {
             kit::ScreenLock::shared().releaseToOwner(*lock);
             question->tapButtonAtIndex(question->firstOtherButtonIndex());
             voice.unask();
         },
         1, 0},
        {"answered no", false,
         [this] {
             question->tapButtonAtIndex(question->cancelButtonIndex);
             voice.unask();
         },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        again = 0;
        declined = 0;
        ask();
        if (HasFatalFailure()) return;
        if (c.locked) {
            kit::ScreenLock::shared().engage(lock, "10086");
            ASSERT_TRUE(question->isHeld());
        }
        c.end();
        EXPECT_FALSE(question->isVisible());
        EXPECT_FALSE(question->isHeld());
        EXPECT_EQ(again, c.again);
        EXPECT_EQ(declined, c.declined);
        // Nothing brings it back.
        kit::ScreenLock::shared().releaseToOwner(*lock);
        EXPECT_FALSE(question->isVisible());
        EXPECT_EQ(declined, c.declined);
        kit::ScreenLock::shared().reset();
        kit::AlertView::reset();
    }
}

}  // namespace
}  // namespace change_ledger_voice_test
}  // namespace mw

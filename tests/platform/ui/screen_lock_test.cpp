#include "kit/ui/screen_lock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "recording_controller.h"

namespace kit::testing {
namespace screen_lock_test {
namespace {

// A session's screen in a navigation container, a detail presented over it,
// and the lock presented over that, as the application puts it up on
// return; a login the lock leads to is presented over the lock.
class ScreenLockTest : public UiTestCase {
  protected:
    ScreenLockTest() {
        show(navigation);
        navigation->presentViewController(detail, false);
        detail->presentViewController(lock, false);
        ScreenLock::shared().engage(lock);
    }

    std::shared_ptr<ViewController> home = screen("home");
    std::shared_ptr<NavigationController> navigation = kit::make<NavigationController>(home);
    std::shared_ptr<ViewController> detail = screen("detail");
    std::shared_ptr<NavigationController> lock = kit::make<NavigationController>(screen("unlock"));
};

// Only the lock's own screens change what shows; nothing else takes the
// lock's screen away, and nobody else ends it.
TEST_F(ScreenLockTest, OnlyTheLocksOwnScreensMoveAndOnlyItsReleaseTakesItAway) {
    auto& locked = ScreenLock::shared();
    const auto top = [this] { return window->topViewController(); };
    navigation->pushViewController(screen("pushed"), false);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    detail->dismissViewController(false);
    navigation->dismissViewController(false);
    EXPECT_EQ(top(), lock);
    window->setRootViewController(screen("new root"));
    EXPECT_EQ(window->rootViewController(), navigation);
    EXPECT_FALSE(locked.releaseToOwner(*detail));
    EXPECT_FALSE(locked.releaseTo(*detail, ""));
    EXPECT_TRUE(locked.isEngaged());

    // The lock's login, and what it pushes, are the lock's own.
    auto login = kit::make<NavigationController>(screen("login"));
    lock->topViewController()->presentViewController(login, false);
    ASSERT_EQ(top(), login);
    login->pushViewController(screen("setup"), false);
    EXPECT_EQ(login->viewControllers().size(), 2u);
    login->dismissViewController(false);
    EXPECT_EQ(top(), lock);
    // Not even the lock takes its own screen away before it is released.
    lock->dismissViewController(false);
    EXPECT_EQ(top(), lock);

    // A screen being put together, shown by no window, is not held up.
    auto loose = kit::make<NavigationController>(screen("loose"));
    loose->pushViewController(screen("more"), false);
    EXPECT_EQ(loose->viewControllers().size(), 2u);

    int released = 0;
    const auto listener = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(listener),
                                                    ScreenLock::kReleasedNotification,
                                                    [&](const Notification&) { ++released; });
    EXPECT_TRUE(locked.releaseToOwner(*lock->topViewController()));
    EXPECT_EQ(released, 1);
    lock->dismissViewController(false);
    EXPECT_EQ(top(), detail);
    navigation->pushViewController(screen("pushed"), false);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// What was up for the session waits under the lock without a button
// pressed; one raised meanwhile waits too; the lock's own shows. After the
// release they come back in order, except one whose screen is gone.
TEST_F(ScreenLockTest, QuestionsWaitUnderTheLockAndComeBackWhereTheirScreenStillShows) {
    ScreenLock::shared().reset();
    auto before = kit::make<AlertView>("before", "", std::weak_ptr<AlertViewDelegate>(), "确定");
    before->owner = detail;
    int answered = 0;
    before->showWithHandler([&](AlertView&, int) { ++answered; });
    auto sheet = kit::make<ActionSheet>("sheet", std::weak_ptr<ActionSheetDelegate>(), "取消", std::nullopt);
    sheet->showInView(detail->view());
    ScreenLock::shared().engage(lock);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
    before->tapButtonAtIndex(0);
    sheet->tapButtonAtIndex(0);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(before->isHeld());

    auto meanwhile = kit::make<AlertView>("meanwhile", "", std::weak_ptr<AlertViewDelegate>(), "确定");
    meanwhile->show();
    auto ofAGoneScreen = kit::make<AlertView>("gone", "", std::weak_ptr<AlertViewDelegate>(), "确定");
    {
        auto gone = screen("gone");
        ofAGoneScreen->owner = gone;
        ofAGoneScreen->show();
    }
    auto lockOwn = kit::make<AlertView>("lock's", "", std::weak_ptr<AlertViewDelegate>(), "确定");
    lockOwn->owner = lock->topViewController();
    lockOwn->show();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::topAlert(), lockOwn);
    lockOwn->tapButtonAtIndex(0);

    ASSERT_TRUE(ScreenLock::shared().releaseToOwner(*lock));
    const auto back = AlertView::visibleAlerts();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], before);
    EXPECT_EQ(back[1], meanwhile);
    EXPECT_FALSE(ofAGoneScreen->isHeld());
    EXPECT_EQ(ActionSheet::topSheet(), sheet);
    before->tapButtonAtIndex(0);
    EXPECT_EQ(answered, 1);
}

// The lock decides once, as it ends, whose the session it covered is: its
// owner's (their gesture, or a login of the person it was engaged over, the
// session not given up) gets back every question and every piece of work it
// held; anyone else's end (another person, nobody, or after the session was
// given up) lets go of them all, a question declined and never answered, work
// dropped, and says so.
TEST_F(ScreenLockTest, OnlyItsOwnersEndGivesBackWhatTheLockCovered) {
    const struct {
        const char* end;
        const char* owner;
        bool forfeit;
        std::function<bool(ScreenLock&, const ViewController&)> release;
        bool forOwner;
    } ends[] = {
        {"the owner's gesture", "10086", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseToOwner(asker); }, true},
        {"the owner's login", "10086", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseTo(asker, "10086"); }, true},
        {"the gesture at a launch, nobody signed in", "", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseToOwner(asker); }, true},
        {"another person's login", "10086", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseTo(asker, "20001"); }, false},
        {"nobody let in", "10086", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseTo(asker, ""); }, false},
        {"a login at a launch, nobody signed in", "", false,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseTo(asker, ""); }, false},
        {"the owner's login after the session was given up", "10086", true,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseTo(asker, "10086"); }, false},
        {"the gesture after the session was given up", "10086", true,
         [](ScreenLock& l, const ViewController& asker) { return l.releaseToOwner(asker); }, false},
    };
    const auto listener = std::make_shared<int>();
    int released = 0;
    int endedForAnother = 0;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(std::weak_ptr<const void>(listener), ScreenLock::kReleasedNotification,
                       [&](const Notification&) { ++released; });
    center.addObserver(std::weak_ptr<const void>(listener), ScreenLock::kEndedForAnotherNotification,
                       [&](const Notification&) { ++endedForAnother; });
    for (const auto& end : ends) {
        SCOPED_TRACE(end.end);
        ScreenLock::shared().reset();
        AlertView::reset();
        ActionSheet::reset();
        released = 0;
        endedForAnother = 0;
        auto question =
            kit::make<AlertView>("删除", "确定要删除此信息吗？", std::weak_ptr<AlertViewDelegate>(), "取消",
                                 std::vector<std::string>{"确定"});
        question->owner = detail;
        int answered = 0;
        int declined = 0;
        question->declined = [&] { ++declined; };
        question->showWithHandler([&](AlertView&, int) { ++answered; });
        auto sheet =
            kit::make<ActionSheet>("选择图片", std::weak_ptr<ActionSheetDelegate>(), "取消", std::nullopt);
        sheet->showInView(detail->view());
        ScreenLock::shared().engage(lock, end.owner);
        // A reply for the session's screen waits with it.
        int resumed = 0;
        int dropped = 0;
        EXPECT_TRUE(ScreenLock::shared().covers(*detail));
        EXPECT_FALSE(ScreenLock::shared().covers(*lock->topViewController()));
        ScreenLock::shared().holdForOwner([&] { ++resumed; }, [&] { ++dropped; });
        EXPECT_EQ(resumed + dropped, 0);
        if (end.forfeit) ScreenLock::shared().forfeit();

        ASSERT_TRUE(end.release(ScreenLock::shared(), *lock->topViewController()));
        EXPECT_FALSE(ScreenLock::shared().isEngaged());
        EXPECT_EQ(answered, 0);
        EXPECT_FALSE(question->isHeld());
        EXPECT_FALSE(sheet->isHeld());
        EXPECT_EQ(question->isVisible(), end.forOwner);
        EXPECT_EQ(sheet->isVisible(), end.forOwner);
        EXPECT_EQ(declined, end.forOwner ? 0 : 1);
        EXPECT_EQ(resumed, end.forOwner ? 1 : 0);
        EXPECT_EQ(dropped, end.forOwner ? 0 : 1);
        EXPECT_EQ(released, end.forOwner ? 1 : 0);
        EXPECT_EQ(endedForAnother, end.forOwner ? 0 : 1);
        // Nothing waits once the lock is gone.
        ScreenLock::shared().holdForOwner([&] { ++resumed; }, [&] { ++dropped; });
        EXPECT_EQ(resumed, end.forOwner ? 2 : 1);
        EXPECT_FALSE(ScreenLock::shared().covers(*detail));
        // A question answered by its button is never declined after.
        if (end.forOwner) {
            question->tapButtonAtIndex(0);
            EXPECT_EQ(answered, 1);
            EXPECT_EQ(declined, 0);
        }
    }
}

// The keyboard goes with the screen it typed for, and typing reaches none
// of the screens under the lock.
TEST_F(ScreenLockTest, TheFocusLeavesTheScreensUnderTheLockAndTypingDoesNotReachThem) {
    ScreenLock::shared().reset();
    auto field = kit::make<TextField>(Rect(0, 0, 100, 30));
    detail->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ScreenLock::shared().engage(lock);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->typeText("500"));
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "");

    auto lockField = kit::make<TextField>(Rect(0, 0, 100, 30));
    lock->topViewController()->view()->addSubview(lockField);
    EXPECT_TRUE(lockField->typeText("1234"));
    EXPECT_EQ(lockField->text(), "1234");
}

}  // namespace
}  // namespace screen_lock_test
}  // namespace kit::testing

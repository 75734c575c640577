/*
 * Tests the account security screen, a fixed list of three rows that open other screens. Loading
 * the view sends request 138, and its reply writes flags into the app's user; the "updatelist"
 * notification changes single flags without a request. Tests push the screen, answer or fail the
 * recorded request, then check the user, the banner or the top of the navigation stack. Calls to
 * drain let queued work finish before the result is checked.
 */
#include "security/accuont_safe_view_controller.h"

#include <gtest/gtest.h>

#include "kit/foundation/notification_center.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "security/account_secure_cell.h"
#include "security/change_login_password_view_controller.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "signin/gesture_lock_view_controller.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace accuont_safe_view_controller_test {
namespace {

class AccuontSafeTest : public testing::SecurityScreenTest {
  protected:
    // The back type has to be known before the back button is used: 0 and 1 pop the screen,
    // another value dismisses it.
    void open(std::int64_t backType = 1) {
        screen->backTypeNum = backType;
        push(screen);
    }
    // Lays the table out first, so that the row has a cell to return. The result is null if there
    // is no cell or it is of another class, which is why callers check it before use.
    std::shared_ptr<AccountSecureCell> cell(int row) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<AccountSecureCell>(
            screen->tableView->cellForRowAtIndexPath({0, row}));
    }
    // Holds the three flags that the reply to 138 carries, so that a test can compare them in one
    // step; the defaulted operator compares member by member.
    struct Flags {
        bool tele, pay, secret;
        bool operator==(const Flags&) const = default;
    };
    Flags userFlags() const {
        return {app->userInfo->isTeleStatus, app->userInfo->isPayPasswordStatus,
                app->userInfo->isSecretStatus};
    }

    // Built together with the fixture, but the request goes out only once open() pushes it, so a
    // test can log out or set flags beforehand.
    std::shared_ptr<AccuontSafeViewController> screen = kit::make<AccuontSafeViewController>();
};

TEST_F(AccuontSafeTest, ShowsThreeRowsAndAsksForTheFlagsOfTheUser) {
    open();
    EXPECT_EQ(screen->title(), "安全");
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
    const struct {
        const char* title;
        const char* icon;
    } rows[] = {{"更换手机号码", "Secure_mobile_phone"},
                {"修改登录密码", "secure_login_password"},
                {"修改手势密码", "secure_gesture_password"}};
    for (int row = 0; row < 3; ++row) {
        auto shown = cell(row);
        ASSERT_NE(shown, nullptr) << row;
        EXPECT_EQ(shown->titleL->text(), rows[row].title);
        ASSERT_NE(shown->iconImageV->image, nullptr) << row;
        EXPECT_EQ(shown->iconImageV->image->name(), rows[row].icon);
        EXPECT_EQ(shown->iconImageV->frame(), kit::Rect(15, 0, 44, 44));
        // The icon ends at 15 + 44 = 59 and the title starts at 79, which leaves a gap of 20.
        EXPECT_EQ(shown->titleL->frame(), kit::Rect(79, 0, 120, 44));
        EXPECT_EQ(shown->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({0, row}).height(), 44);
    }

    ASSERT_EQ(sent().size(), 1u);
    // Exactly one request may go out on load, and it carries the id of the logged-in user.
    EXPECT_EQ(sent()[0], (Params{{"OPT", "138"}, {"body", ""}, {"user_id", "10086"}}));

    // Whatever the reply holds, the list keeps its three rows.
    answerLast("138", R"({"error": "-1", "msg": "", "teleStatus": "1", "rows": [1, 2, 3, 4]})");
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 3);
}

TEST_F(AccuontSafeTest, WithoutAUserPromptsForALoginAndTheRowsStillOpen) {
    logOut();
    open();
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
    // The login prompt has to be closed first, so that the tap on the row reaches the list.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.tapRow(screen->tableView, 1));
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<ChangeLoginPasswordViewController>(navigation->topViewController()),
              nullptr);
}

TEST_F(AccuontSafeTest, ReadsEachFlagFromTheReplyIntoTheUser) {
    // The values are raw JSON put into the reply as they stand: "1" with its quotes is a string, 1
    // without them a number. A nullptr leaves the key out altogether, which differs from a JSON
    // null, though both read as false.
    const struct {
        const char* value;
        bool flag;
    } cases[] = {
        {R"("1")", true},  {R"("true")", true}, {"1", true},     {"0", false},
        {R"("0")", false}, {nullptr, false},    {"null", false}, {"7", true},
    };
    for (const auto& c : cases) {
        // Each value gets a new screen, whose load sends the request that the first key's reply
        // answers.
        auto shown = kit::make<AccuontSafeViewController>();
        shown->backTypeNum = 1;
        // Each reading starts from the opposite of what it should end on.
        app->userInfo->isTeleStatus = app->userInfo->isPayPasswordStatus = app->userInfo->isSecretStatus =
            !c.flag;
        push(shown);
        // Building a std::string from a null pointer is undefined, so the missing case becomes
        // empty text here; the body for that case does not use it.
        const std::string value = c.value ? c.value : "";
        for (const char* key : {"teleStatus", "payPasswordStatus", "SecretStatus"}) {
            const std::string body =
                c.value ? R"({"error": "-1", "msg": "", ")" + std::string(key) + R"(": )" + value + "}"
                        : R"({"error": "-1", "msg": ""})";
            // One key at a time; the others are missing and read as no.
            answerLast("138", body);
            const std::string label = std::string(key) + " = " + (c.value ? c.value : "(missing)");
            // With the value 1, the first round turns isTeleStatus on. The second reply lacks that
            // key, so the flag has to go back to false while isPayPasswordStatus turns on.
            EXPECT_EQ(app->userInfo->isTeleStatus, std::string(key) == "teleStatus" && c.flag) << label;
            EXPECT_EQ(app->userInfo->isPayPasswordStatus, std::string(key) == "payPasswordStatus" && c.flag)
                << label;
            EXPECT_EQ(app->userInfo->isSecretStatus, std::string(key) == "SecretStatus" && c.flag) << label;
            // Asks again so that the next key has a request to answer. After the last key one
            // request stays open; the screen is popped, and the next value's reply goes to the
            // newer request.
            shown->requestData();
            drain();
        }
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(AccuontSafeTest, ARefusalShowsItsMessageAndKeepsTheFlags) {
    // Set before the load, so that a kept flag can be told from one that the refusal overwrote
    // with false.
    app->userInfo->isTeleStatus = true;
    open();
    answerLast("138", R"({"error": "-2", "msg": "用户不存在"})");
    EXPECT_EQ(bannerText(), "用户不存在");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    EXPECT_EQ(userFlags(), (Flags{true, false, false}));

    // A transport failure shows nothing.
    driver.advance(10);
    // The clock was moved on to let the refusal's banner go; otherwise the empty text expected
    // below could not be told from a banner left over.
    screen->requestData();
    drain();
    transport->fail(static_cast<std::size_t>(lastOf("138")), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(userFlags(), (Flags{true, false, false}));

    // Here the test delivers neither a reply nor a failure: the missing network alone brings up
    // the banner.
    kit::Reachability::setNetworkAvailable(false);
    screen->requestData();
    drain();
    EXPECT_EQ(bannerText(), "无可用网络");
}

TEST_F(AccuontSafeTest, UpdatelistSetsTheOneFlagItNames) {
    open();
    answerLast("138", R"({"error": "-1", "msg": ""})");
    // The object is the payload of the notification; an empty std::any stands for a notification
    // posted without one.
    struct Case {
        std::any object;
        const char* label;
        bool pay, secret, email, mobile;
    };
    // "13" contains both 1 and 3 and yet sets nothing, so the payload has to match as a whole, not
    // by a digit found in it.
    const Case cases[] = {
        {std::string("3"), "3", true, false, false, false},
        {std::string("0"), "0", false, true, false, false},
        {std::string("2"), "2", false, false, true, false},
        {std::string("1"), "1", false, false, false, true},
        {std::string("4"), "4", false, false, false, false},
        {std::string("13"), "13", false, false, false, false},
        {std::any(), "nothing", false, false, false, false},
    };
    for (const auto& c : cases) {
        auto& user = *app->userInfo;
        // Cleared for each case, so that a flag left on by the case before cannot make this one
        // pass.
        user.isPayPasswordStatus = user.isSecretStatus = user.isEmailStatus = user.isMobileStatus = false;
        // A title changed behind the list's back shows again only after a reload.
        screen->dataArr[0] = std::string("reloaded ") + c.label;
        // The flags are read straight after the post, without a drain, so the screen has to handle
        // the notification before post returns.
        kit::NotificationCenter::defaultCenter().post("updatelist", c.object);
        EXPECT_EQ(user.isPayPasswordStatus, c.pay) << c.label;
        EXPECT_EQ(user.isSecretStatus, c.secret) << c.label;
        EXPECT_EQ(user.isEmailStatus, c.email) << c.label;
        EXPECT_EQ(user.isMobileStatus, c.mobile) << c.label;
        // The list reloads for payloads that set no flag as well, such as "4" or none at all.
        EXPECT_EQ(cell(0)->titleL->text(), std::string("reloaded ") + c.label);
    }
    // Without a user nothing is written and nothing breaks.
    logOut();
    // There is nothing to compare here: the test passes if the handler copes with a null user.
    kit::NotificationCenter::defaultCenter().post("updatelist", std::string("1"));
}

TEST_F(AccuontSafeTest, RowsOpenTheirScreensAndALateReplyIsDropped) {
    open();
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0));
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<SetSafePhoneNumViewController>(navigation->topViewController()),
              nullptr);
    // The selection is cleared, so the row is not still highlighted when the person comes back.
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow().has_value());

    // The flags' reply arrives after the row was tapped: the task was cancelled.
    const int flags = lastOf("138");
    // The reply says "1", so it would turn isTeleStatus on if the screen still read it.
    answer(flags, R"({"error": "-1", "msg": "", "teleStatus": "1"})");
    EXPECT_FALSE(app->userInfo->isTeleStatus);

    navigation->popViewController(false);
    drain();
    ASSERT_TRUE(driver.tapRow(screen->tableView, 1));
    drain();
    EXPECT_NE(std::dynamic_pointer_cast<ChangeLoginPasswordViewController>(navigation->topViewController()),
              nullptr);
    navigation->popViewController(false);
    drain();
    ASSERT_TRUE(driver.tapRow(screen->tableView, 2));
    drain();
    auto gesture = std::dynamic_pointer_cast<GestureLockViewController>(navigation->topViewController());
    ASSERT_NE(gesture, nullptr);
    // The right class is not enough: the row also has to set isModify on the screen it opens.
    EXPECT_TRUE(gesture->isModify);
    // The flags are asked once, when the view loads, not on each return.
    navigation->popViewController(false);
    drain();
    // The phone number and gesture screens send nothing when opened this way, or the sum would be
    // higher. The cancelled 138 still counts, as it had been sent.
    EXPECT_EQ(sent().size(), 1u + 1u);  // 138, and 111 of the login-password screen
}

TEST_F(AccuontSafeTest, BackLeavesByTheOpenersWay) {
    // Pushed: pops.
    open(1);
    // The back button is a custom view inside the bar item, so the tap goes to that view.
    ASSERT_TRUE(driver.tap(screen->navigationItem()->leftBarButtonItem()->customView));
    drain();
    EXPECT_EQ(navigation->topViewController(), root);

    // Presented in its own container (any type but 0 and 1): dismisses.
    auto presented = kit::make<AccuontSafeViewController>();
    presented->backTypeNum = 2;
    // The screen gets a navigation container of its own, so it has a bar with a back button
    // although it is not on the test's navigation stack.
    root->presentViewController(kit::make<BaseNavigationVC>(presented), false);
    drain();
    ASSERT_NE(root->presentedViewController(), nullptr);
    ASSERT_TRUE(driver.tap(presented->navigationItem()->leftBarButtonItem()->customView));
    // Moves the clock on so that the dismissal can finish before the presented screen is checked.
    driver.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace accuont_safe_view_controller_test
}  // namespace mw

#include "signin/verify_password_view_controller.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/main_screen.h"
#include "signin/change_gestures_password_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "src/common/text_entry.h"
#include "src/test_roles.h"
#include "user/app_default_util.h"

namespace mw {
namespace verify_password_view_controller_test {
namespace {

// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kPa55wordCipher = "1614EE6507EC5AB7F3818D315994F026";
// printf '' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kEmptyCipher = "F3818D315994F026";

// The account check, presented in its own container over a screen in the key window.
class VerifyPasswordTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    VerifyPasswordTest() {
        kit::Application::shared().reset();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~VerifyPasswordTest() override { kit::Application::shared().reset(); }

    void open() { opener->presentViewController(navigation, false); }
    // What the last login left: the server's user name, the account as typed
    // and the password's cipher text.
    void rememberLogin(const std::optional<std::string>& userName,
                       const std::optional<std::string>& cipherPassword) {
        settings->setDefaultUserName(userName);
        settings->setDefaultAccount("13800138000");
        settings->setDefaultUserPassword(cipherPassword);
    }
    // Types the login and taps "登 录"; answers whether the gesture change came up.
    [[nodiscard]] bool check(const std::string& name, const std::string& password) {
        EXPECT_TRUE(testing::enterText(driver, screen->nameWindow, name));
        EXPECT_TRUE(testing::enterText(driver, screen->passWindow, password));
        EXPECT_TRUE(driver.tapButton("登 录"));
        advance(kit::ViewController::transitionDuration);
        const bool passed = std::dynamic_pointer_cast<ChangeGesturesPasswordViewController>(
                                navigation->topViewController()) != nullptr;
        if (passed) navigation->popViewController(false);
        return passed;
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<VerifyPasswordViewController> screen = kit::make<VerifyPasswordViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(screen);
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(VerifyPasswordTest, TheFormStartsEmptyUnderABlueBar) {
    rememberLogin("alice_server", kPa55wordCipher);
    settings->setDefaultNameList(std::vector<std::string>{"alice"});
    open();
    const double width = mainScreenSize().width;
    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "验证密码");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    const auto left = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->image->name(), "nav_back");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);

    EXPECT_EQ(screen->nameWindow->frame(), kit::Rect(20, 80, width - 40, 35));
    EXPECT_EQ(screen->passWindow->frame(), kit::Rect(20, 130, width - 40, 35));
    EXPECT_EQ(screen->nameWindow->text(), "");
    EXPECT_EQ(screen->passWindow->text(), "");
    EXPECT_TRUE(screen->passWindow->secureTextEntry);
    // The drop-down offers no names.
    EXPECT_TRUE(screen->nameWindow->userLists.empty());
    EXPECT_EQ(screen->rightSwitch->frame(), kit::Rect(width - 80, 132, 30, 24));
    auto signIn = driver.findButton("登 录");
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->frame(), kit::Rect(20, 180, width - 40, 35));
    EXPECT_EQ(signIn->backgroundColor, ColorTools::colorWithHexString("#18b15f"));
    auto forgotten = driver.findButton("找回密码？");
    ASSERT_NE(forgotten, nullptr);
    EXPECT_EQ(forgotten->frame(), kit::Rect(20, 220, 80, 30));

    ASSERT_TRUE(driver.tap(screen->rightSwitch));
    EXPECT_FALSE(screen->passWindow->secureTextEntry);
    ASSERT_TRUE(driver.tap(screen->rightSwitch));
    EXPECT_TRUE(screen->passWindow->secureTextEntry);
}

TEST_F(VerifyPasswordTest, OnlyTheRememberedUserNameAndPasswordLeadToTheGestureChange) {
    rememberLogin("alice_server", kPa55wordCipher);
    open();
    struct Case {
        const char* name;
        const char* password;
        bool passes;
    };
    const Case cases[] = {
        {"alice_server", "pa55word", true},
        // The account typed at the last login is not the server's user name.
        {"13800138000", "pa55word", false},
        {"alice_server", "pa55wor", false},
        {"Alice_server", "pa55word", false},
        {" alice_server", "pa55word", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check(c.name, c.password), c.passes) << c.name << "/" << c.password;
        if (!c.passes) {
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error) << c.name;
            EXPECT_EQ(driver.banner().text, "用户名或密码错误") << c.name;
            // The fields keep what was typed; there is no limit on attempts.
            EXPECT_EQ(screen->nameWindow->text(), c.name);
            EXPECT_EQ(screen->passWindow->text(), c.password);
        }
        advance(5);
    }
}

// The remembered password is read from the secure store off the main loop:
// the button waits for it, and what was typed when it was tapped is checked.
TEST_F(VerifyPasswordTest, TheCheckReadsTheStoreOffTheTouchAndJudgesWhatWasTyped) {
    rememberLogin("alice_server", kPa55wordCipher);
    open();
    advance(kit::ViewController::transitionDuration);
    ASSERT_TRUE(testing::enterText(driver, screen->nameWindow, "alice_server"));
    ASSERT_TRUE(testing::enterText(driver, screen->passWindow, "pa55word"));
    const auto login = driver.findButton("登 录");
    ASSERT_TRUE(driver.tap(login));

    EXPECT_FALSE(login->isEnabled());
    EXPECT_FALSE(driver.tap(login));
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(driver.deleteBackward(screen->passWindow));

    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(
        std::dynamic_pointer_cast<ChangeGesturesPasswordViewController>(navigation->topViewController()),
        nullptr);
    EXPECT_TRUE(login->isEnabled());
}

// A login the second login screen was told not to remember leaves empty
// texts; empty fields must not pass for it.
TEST_F(VerifyPasswordTest, WithNothingOrAForgottenLoginRememberedNothingPasses) {
    open();
    const std::pair<std::optional<std::string>, std::optional<std::string>> remembered[] = {
        {std::nullopt, std::nullopt},
        {std::string(), kEmptyCipher},
        {"alice_server", kEmptyCipher},
        {"alice_server", std::string()}};
    for (const auto& [userName, password] : remembered) {
        rememberLogin(userName, password);
        EXPECT_FALSE(check("", ""));
        EXPECT_FALSE(check("alice_server", ""));
        EXPECT_EQ(driver.banner().text, "用户名或密码错误");
    }
    // A damaged stored password deciphers to nothing and matches nothing either.
    settings->setDefaultUserName("alice_server");
    settings->setDefaultUserPassword("NOT-HEX");
    EXPECT_FALSE(check("alice_server", ""));
}

TEST_F(VerifyPasswordTest, RecoveryIsPushedAndCloseDismisses) {
    open();
    ASSERT_TRUE(driver.tapButton("找回密码？"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<RetrievePasswordViewController>(navigation->topViewController()),
              nullptr);
    navigation->popViewController(false);

    const auto close = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(close.size(), 1u);
    ASSERT_TRUE(driver.tap(close.front()));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace verify_password_view_controller_test
}  // namespace mw

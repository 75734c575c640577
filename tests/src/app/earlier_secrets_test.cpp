#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/gesture_lock_view_controller.h"
#include "src/signin/gesture_strokes.h"
#include "start_up_fixture.h"

namespace mw {
namespace earlier_secrets_test {
namespace {

// -K is "hQ3tVn8s", the first 8 bytes of the settings' cipherKey:
// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kPasswordCipher = "1614EE6507EC5AB7F3818D315994F026";
// printf 0,1,2,4,6,7,8 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kGestureCipher = "19F236491A62B63A6C67D0CCB294A06C";

// A phone updated from a version that kept the password and the gesture code
// in the preferences, enciphered with the key that ships with the client.
class EarlierSecretsTest : public testing::StartUpTest {
  protected:
    EarlierSecretsTest() {
        auto& preferences = kit::UserDefaults::standard();
        EXPECT_TRUE(preferences.setBool("FirstLancher", true));
        EXPECT_TRUE(preferences.setString("UserName", "lender01"));
        EXPECT_TRUE(preferences.setString("Account", "13800138000"));
        EXPECT_TRUE(preferences.setString("Password", kPasswordCipher));
        EXPECT_TRUE(preferences.setString("GesturesPassword", kGestureCipher));
        EXPECT_TRUE(preferences.setInteger("GestureFailures", 2));
    }
    // What is on disk in the preferences, as anyone with a copy would read it.
    static std::string preferencesFile() {
        return kit::files::readFile(kit::UserDefaults::standard().filePath()).value_or("");
    }
    static void expectNoEarlierEntries() {
        const std::string file = preferencesFile();
        for (const char* gone : {"\"Password\"", "\"GesturesPassword\"", kPasswordCipher, kGestureCipher}) {
            EXPECT_EQ(file.find(gone), std::string::npos) << gone << " is still in\n" << file;
        }
    }

    kit::testing::Driver driver;
};

TEST_F(EarlierSecretsTest, TheyMoveAtStartUpAndTheUnlockGoesOnAsBefore) {
    launch();
    expectNoEarlierEntries();
    EXPECT_EQ(defaults->getDefaultUserPassword(), std::optional<std::string>(kPasswordCipher));
    EXPECT_TRUE(defaults->gesturesPasswordMatches("0,1,2,4,6,7,8"));
    // Moving the code is no new code: the wrong drawings before still count.
    EXPECT_EQ(defaults->getGestureFailures(), 2);

    const auto lock = std::dynamic_pointer_cast<GestureLockViewController>(root());
    ASSERT_NE(lock, nullptr);
    advance(1);
    const std::size_t before = transport->count();
    ASSERT_TRUE(testing::drawGesture(driver, lock->lockView, {0, 1, 2, 4, 6, 7, 8})) << driver.lastRefusal();
    advance(1);  // the avatar moves first
    ASSERT_EQ(transport->count(), before + 1);
    const auto& login = transport->last();
    EXPECT_EQ(login.parameter("name"), std::optional<std::string>("13800138000"));
    EXPECT_EQ(login.parameter("pwd"), std::optional<std::string>(kPasswordCipher));

    // A second start finds nothing more to move and keeps what moved.
    app.reset();
    TabViewController::resetShared();
    launch();
    EXPECT_TRUE(defaults->gesturesPasswordMatches("0,1,2,4,6,7,8"));
    EXPECT_EQ(defaults->getDefaultUserPassword(), std::optional<std::string>(kPasswordCipher));
}

// With nowhere safe to put them the secrets are dropped, not left behind: the
// user logs in with the password once more.
TEST_F(EarlierSecretsTest, WhenTheSecureStoreCannotTakeThemTheyAreDroppedAllTheSame) {
    ASSERT_TRUE(kit::files::remove(environment().keychainRoot()));
    ASSERT_TRUE(kit::files::writeFile(environment().keychainRoot(), "not a folder"));
    launch();
    expectNoEarlierEntries();
    EXPECT_EQ(defaults->getDefaultUserPassword(), std::nullopt);
    EXPECT_FALSE(defaults->hasGesturesPassword());
    EXPECT_FALSE(defaults->isGestureUnlockOffered());
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
}

}  // namespace
}  // namespace earlier_secrets_test
}  // namespace mw

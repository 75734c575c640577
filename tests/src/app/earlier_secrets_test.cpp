#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "common/encrypt_des.h"
#include "kit/foundation/files.h"
#include "kit/foundation/secure_store.h"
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

// The password moves; the gesture code does not, since it came through a
// file as good as in the clear: the next password login sets up a new one.
TEST_F(EarlierSecretsTest, ThePasswordMovesOnceAndTheGestureCodeIsDropped) {
    launch();
    expectNoEarlierEntries();
    EXPECT_EQ(defaults->getDefaultUserPassword(), std::optional<std::string>(kPasswordCipher));
    EXPECT_FALSE(defaults->hasGesturesPassword());
    EXPECT_EQ(defaults->getGestureFailures(), 0);
    EXPECT_FALSE(defaults->isGestureUnlockOffered());
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);

    // Entries found at a later start were not written by the earlier version:
    // they go unread, and what moved stays.
    auto& preferences = kit::UserDefaults::standard();
    ASSERT_TRUE(preferences.setString("Password", "5A1F0C3E9B7D2468"));
    ASSERT_TRUE(preferences.setString("GesturesPassword", kGestureCipher));
    app.reset();
    TabViewController::resetShared();
    launch();
    expectNoEarlierEntries();
    EXPECT_EQ(defaults->getDefaultUserPassword(), std::optional<std::string>(kPasswordCipher));
    EXPECT_FALSE(defaults->hasGesturesPassword());
}

// A gesture code planted in the preferences of an install that has a secure
// store, in whatever state the store was left, never becomes the unlock.
TEST_F(EarlierSecretsTest, APlantedOldGestureCodeIsNeverInstalledWhereAStoreExists) {
    // printf 6,7,8,5,4 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    const std::string planted = encryptDES::encrypt3DES("6,7,8,5,4", cipherKey());
    const auto items = kit::SecureStore::standard().itemsPath();
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    std::string older;
    const Case cases[] = {
        {"present, its gesture code deleted", [] {}},
        {"damaged", [&] { ASSERT_TRUE(kit::files::writeFile(items, "{ damaged", kit::files::kOwnerOnly)); }},
        {"emptied", [&] { ASSERT_TRUE(kit::files::writeFile(items, "{}", kit::files::kOwnerOnly)); }},
        {"deleted", [&] { ASSERT_TRUE(kit::files::remove(items)); }},
        {"rolled back to before its gesture code",
         [&] { ASSERT_TRUE(kit::files::writeFile(items, older, kit::files::kOwnerOnly)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner's remembered login, as a login and a gesture setup leave it.
        ASSERT_TRUE(kit::files::remove(items));
        defaults->setDefaultUserPassword(std::string(kPasswordCipher));
        older = kit::files::readFile(items).value_or("");
        defaults->setGesturesPasswordWithAccount("lender01", "0,1,2,4,6,7,8");
        // Then someone with the files: the code goes from the store, the
        // planted one goes into the preferences.
        defaults->removeGesturesPasswordWithAccount(std::nullopt);
        c.leave();
        ASSERT_TRUE(kit::UserDefaults::standard().setString("GesturesPassword", planted));

        app.reset();
        TabViewController::resetShared();
        launch();
        EXPECT_FALSE(defaults->hasGesturesPassword());
        EXPECT_FALSE(defaults->gesturesPasswordMatches("6,7,8,5,4"));
        EXPECT_FALSE(defaults->isGestureUnlockOffered());
        EXPECT_EQ(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);
        EXPECT_EQ(preferencesFile().find(planted), std::string::npos);
    }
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

#include "kit/foundation/secret_service_keeper.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/files.h"
#include "kit/foundation/secure_store.h"
#include "kit/testing/environment.h"
#include "secret_service_session.h"

namespace secret_service_keeper_test {
namespace {

using kit::SecureStore;
using Text = std::optional<std::string>;

// A desktop with a Secret Service: the store's key is kept there, and the
// key folder a backup of the home folder would carry holds nothing. One
// service serves every test: a process keeps the first session bus it
// connected to for its life, so a second bus would never be reached.
class SecretServiceKeeperTest : public kit::testing::TestCase {
  protected:
    static void SetUpTestSuite() {
        desktop_ = kit::testing::makeTemporaryFolder("mw-desktop");
        session_ = std::make_unique<kit::testing::SecretServiceSession>(desktop_);
    }
    static void TearDownTestSuite() {
        session_.reset();
        std::error_code error;
        std::filesystem::remove_all(desktop_, error);
    }

    SecretServiceKeeperTest() {
        if (const char* value = std::getenv("MW_KEYCHAIN")) savedKeychain_ = value;
        ::setenv("MW_KEYCHAIN", environment().keychainRoot().c_str(), 1);
    }
    ~SecretServiceKeeperTest() override {
        if (savedKeychain_) {
            ::setenv("MW_KEYCHAIN", savedKeychain_->c_str(), 1);
        } else {
            ::unsetenv("MW_KEYCHAIN");
        }
    }

    void SetUp() override {
        if (!session_->failure().empty())
            GTEST_SKIP() << "no Secret Service could be started: " << session_->failure();
    }

    SecureStore& store = SecureStore::standard();
    static inline std::filesystem::path desktop_;
    static inline std::unique_ptr<kit::testing::SecretServiceSession> session_;

  private:
    std::optional<std::string> savedKeychain_;
};

TEST_F(SecretServiceKeeperTest, TheKeyMovesIntoTheSecretServiceAndCopiesOfTheFilesOpenNothing) {
    // An install from before, its key in the key folder.
    ASSERT_TRUE(store.setString("Password", "secret"));
    const auto keyPath = store.keyPath();
    const auto fileKey = kit::files::readFile(keyPath);
    ASSERT_TRUE(fileKey.has_value());

    auto keeper = SecureStore::desktopKeeper();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->keyPath().empty()) << "the key is still in " << keeper->keyPath();
    EXPECT_EQ(keeper->key(), fileKey) << keeper->refusal();
    EXPECT_FALSE(kit::files::exists(keyPath));
    EXPECT_TRUE(kit::files::list(environment().keychainRoot()).empty());

    // The install keeps its store, and goes on writing to it.
    SecureStore::setKeyKeeper(std::move(keeper));
    EXPECT_EQ(store.string("Password"), Text("secret"));
    ASSERT_TRUE(store.setString("Password", "newer")) << store.refusal();
    ASSERT_TRUE(store.setString("GesturesPassword", "code"));
    const auto older = kit::files::readFile(store.itemsPath());
    ASSERT_TRUE(store.remove("GesturesPassword"));
    EXPECT_EQ(store.string("Password"), Text("newer"));
    EXPECT_TRUE(kit::files::list(environment().keychainRoot()).empty());

    // An older items file put back is refused here too.
    ASSERT_TRUE(kit::files::writeFile(store.itemsPath(), older.value_or(""), kit::files::kOwnerOnly));
    EXPECT_EQ(store.string("GesturesPassword"), std::nullopt);
    EXPECT_EQ(store.string("Password"), std::nullopt);
    ASSERT_TRUE(store.setString("Password", "newest"));

    // A second client on copies of the application's files and of the key
    // folder, as a backup of the home folder carries them, opens nothing.
    SecureStore::setKeyFolder(environment().keychainRoot());
    EXPECT_EQ(store.string("Password"), std::nullopt);

    // Two installs on one desktop (a run of the client and a test's, say)
    // keep a key and a write number each: one's writes never make the
    // other's store look rolled back, and neither opens the other's items.
    auto first = kit::SecretServiceKeeper::connect("/installs/first");
    auto second = kit::SecretServiceKeeper::connect("/installs/second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto firstKey = first->createKey();
    const auto secondKey = second->createKey();
    ASSERT_TRUE(firstKey.has_value()) << first->refusal();
    ASSERT_TRUE(secondKey.has_value()) << second->refusal();
    EXPECT_NE(firstKey, secondKey);
    ASSERT_TRUE(first->setGeneration(3));
    ASSERT_TRUE(second->setGeneration(9));
    EXPECT_EQ(first->generation(), std::optional<std::uint64_t>(3));
    EXPECT_EQ(second->generation(), std::optional<std::uint64_t>(9));
    EXPECT_EQ(first->key(), firstKey);
}

// A keyring the person has not unlocked answers as if the key were not there.
// Taken at its word, the store would make a second key or read as empty; it
// is told apart: nothing is made, read or written, the items on disk stay as
// they are, and why is said in words the person can act on.
TEST_F(SecretServiceKeeperTest, ALockedKeyringIsSaidSoAndTheStoreIsKeptForWhenItOpens) {
    auto keeper = kit::SecretServiceKeeper::connect("/installs/locked");
    ASSERT_NE(keeper, nullptr);
    auto* const held = keeper.get();
    SecureStore::setKeyKeeper(std::move(keeper));
    ASSERT_TRUE(store.setString("Password", "secret")) << store.refusal();
    ASSERT_TRUE(store.setString("GesturesPassword", "code")) << store.refusal();
    const auto items = kit::files::readFile(store.itemsPath());
    const auto key = held->key();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(store.heldShut(), "");

    ASSERT_TRUE(session_->lockKeyring());
    EXPECT_EQ(held->key(), std::nullopt);
    EXPECT_NE(held->refusal().find("keyring that holds its key is locked"), std::string::npos)
        << held->refusal();
    EXPECT_TRUE(held->hasKey());
    EXPECT_EQ(held->createKey(), std::nullopt) << "a second key was made beside the locked one";
    EXPECT_EQ(held->generation(), std::nullopt);

    EXPECT_EQ(store.string("Password"), std::nullopt);
    EXPECT_FALSE(store.refusedWhole()) << "a locked store was taken for a damaged one";
    EXPECT_NE(store.heldShut().find("is locked"), std::string::npos) << store.heldShut();
    EXPECT_FALSE(store.setString("Password", "other"));
    EXPECT_NE(store.refusal().find("is locked"), std::string::npos) << store.refusal();
    EXPECT_EQ(kit::files::readFile(store.itemsPath()), items);

    // Unlocked, the same store opens as it was, under the same key.
    ASSERT_TRUE(session_->unlockKeyring());
    EXPECT_EQ(held->key(), key);
    EXPECT_EQ(store.heldShut(), "");
    EXPECT_EQ(store.string("Password"), Text("secret"));
    EXPECT_EQ(store.string("GesturesPassword"), Text("code"));
}

}  // namespace
}  // namespace secret_service_keeper_test

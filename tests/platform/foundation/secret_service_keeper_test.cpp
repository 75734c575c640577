#include "kit/foundation/secret_service_keeper.h"

#include <cstdlib>
#include <filesystem>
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
// key folder a backup of the home folder would carry holds nothing.
class SecretServiceKeeperTest : public kit::testing::TestCase {
  protected:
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

    SecureStore& store = SecureStore::standard();

  private:
    std::optional<std::string> savedKeychain_;
};

TEST_F(SecretServiceKeeperTest, TheKeyMovesIntoTheSecretServiceAndCopiesOfTheFilesOpenNothing) {
    kit::testing::SecretServiceSession session(environment().sandboxRoot() / "desktop");
    if (!session.failure().empty())
        GTEST_SKIP() << "no Secret Service could be started: " << session.failure();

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

}  // namespace
}  // namespace secret_service_keeper_test

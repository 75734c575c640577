#include "kit/foundation/secure_store.h"

#include <sys/stat.h>

#include <filesystem>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/testing/environment.h"

namespace secure_store_test {
namespace {

using kit::SecureStore;
using Text = std::optional<std::string>;

class SecureStoreTest : public kit::testing::TestCase {
  protected:
    SecureStore& store = SecureStore::standard();

    static unsigned modeOf(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777u) : 0u;
    }
    kit::Json items() const { return kit::parseJson(kit::files::readFile(store.itemsPath()).value_or("{}")); }
    void setItems(const kit::Json& items) {
        ASSERT_TRUE(kit::files::writeFile(store.itemsPath(), items.dump(), kit::files::kOwnerOnly));
    }
};

TEST_F(SecureStoreTest, KeepsUnsetEmptyAndRemovedApartAcrossReads) {
    EXPECT_EQ(store.string("Password"), std::nullopt);
    EXPECT_TRUE(store.remove("Password"));  // nothing there is nothing left

    const std::string binary("pa\0ss\xff", 6);
    ASSERT_TRUE(store.setString("Password", "1614EE6507EC5AB7F3818D315994F026"));
    ASSERT_TRUE(store.setString("Other", binary));
    ASSERT_TRUE(store.setString("Empty", ""));
    EXPECT_EQ(store.string("Password"), Text("1614EE6507EC5AB7F3818D315994F026"));
    EXPECT_EQ(store.string("Other"), Text(binary));
    EXPECT_EQ(store.string("Empty"), Text(""));

    ASSERT_TRUE(store.setString("Password", "replaced"));
    EXPECT_EQ(store.string("Password"), Text("replaced"));
    ASSERT_TRUE(store.remove("Password"));
    EXPECT_EQ(store.string("Password"), std::nullopt);
    EXPECT_EQ(store.string("Other"), Text(binary));
}

// The point of the store: a copy of the application's folder holds only
// sealed items, and what opens them is elsewhere and the owner's alone.
TEST_F(SecureStoreTest, ItemsAreSealedInTheSandboxAndTheKeyIsOwnerOnlyOutsideIt) {
    const std::string secret = "pa55word";
    ASSERT_TRUE(store.setString("Password", secret));

    const auto sandbox = environment().sandboxRoot();
    const auto itemsPath = store.itemsPath();
    const auto keyPath = store.keyPath();
    EXPECT_EQ(std::filesystem::relative(itemsPath, sandbox).string().rfind("..", 0), std::string::npos);
    EXPECT_EQ(std::filesystem::relative(keyPath, sandbox).string().rfind("..", 0), 0u) << keyPath;
    EXPECT_EQ(keyPath.parent_path(), environment().keychainRoot());
    EXPECT_EQ(modeOf(itemsPath), 0600u);
    EXPECT_EQ(modeOf(keyPath), 0600u);
    EXPECT_EQ(modeOf(keyPath.parent_path()), 0700u);
    EXPECT_EQ(kit::files::readFile(keyPath).value_or("").size(), 32u);

    const std::string onDisk = kit::files::readFile(itemsPath).value_or("");
    for (const std::string& form :
         {secret, kit::base64Encode(secret), kit::hexLower(secret), kit::hexUpper(secret)}) {
        EXPECT_EQ(onDisk.find(form), std::string::npos) << form;
    }
    // The same secret sealed again reads differently: nothing tells two equal
    // secrets apart from two different ones.
    const kit::Json first = items()["Password"];
    ASSERT_TRUE(store.setString("Password", secret));
    EXPECT_NE(items()["Password"], first);
}

TEST_F(SecureStoreTest, AnItemThatCannotBeOpenedReadsAsUnset) {
    ASSERT_TRUE(store.setString("Password", "secret one"));
    ASSERT_TRUE(store.setString("Gesture", "secret two"));
    const kit::Json sealed = items();
    const std::string blob = sealed["Password"].get<std::string>();
    std::string flipped = *kit::base64Decode(blob);
    flipped[flipped.size() / 2] ^= 0x01;

    struct Case {
        const char* what;
        kit::Json items;
    };
    const Case cases[] = {
        {"moved under another name", {{"Password", sealed["Gesture"]}, {"Gesture", sealed["Password"]}}},
        {"one bit changed", {{"Password", kit::base64Encode(flipped)}}},
        {"cut short", {{"Password", blob.substr(0, 16)}}},
        {"not Base64", {{"Password", "!!not base64!!"}}},
        {"not a text", {{"Password", 42}}},
        {"empty", {{"Password", ""}}},
    };
    for (const auto& c : cases) {
        setItems(c.items);
        EXPECT_EQ(store.string("Password"), std::nullopt) << c.what;
    }
    ASSERT_TRUE(kit::files::writeFile(store.itemsPath(), "{ damaged", kit::files::kOwnerOnly));
    EXPECT_EQ(store.string("Password"), std::nullopt);
    ASSERT_TRUE(store.setString("Password", "after damage"));  // the store recovers
    EXPECT_EQ(store.string("Password"), Text("after damage"));
}

// Another install's key (or none: a restored backup on a new phone) opens
// nothing; the store then starts afresh rather than guess.
TEST_F(SecureStoreTest, ItemsOpenOnlyWithTheirInstallsKey) {
    ASSERT_TRUE(store.setString("Password", "secret"));
    const auto keyPath = store.keyPath();
    ASSERT_TRUE(kit::files::writeFile(keyPath, kit::randomBytes(32), kit::files::kOwnerOnly));
    EXPECT_EQ(store.string("Password"), std::nullopt);

    ASSERT_TRUE(kit::files::remove(keyPath));
    EXPECT_EQ(store.string("Password"), std::nullopt);
    ASSERT_TRUE(store.setString("Fresh", "new secret"));
    EXPECT_TRUE(kit::files::exists(keyPath));
    EXPECT_EQ(store.string("Fresh"), Text("new secret"));
    EXPECT_EQ(store.string("Password"), std::nullopt);

    ASSERT_TRUE(kit::files::writeFile(keyPath, "short", kit::files::kOwnerOnly));
    EXPECT_EQ(store.string("Fresh"), std::nullopt);
}

TEST_F(SecureStoreTest, WhenNoKeyCanBeMadeNothingIsStored) {
    // Something that is not a folder stands where the key folder goes.
    const auto folder = environment().keychainRoot();
    ASSERT_TRUE(kit::files::remove(folder));
    ASSERT_TRUE(kit::files::writeFile(folder, "not a folder"));
    EXPECT_FALSE(store.setString("Password", "secret"));
    EXPECT_EQ(store.string("Password"), std::nullopt);
    EXPECT_FALSE(kit::files::exists(store.itemsPath()));
}

}  // namespace
}  // namespace secure_store_test

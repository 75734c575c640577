#include "kit/foundation/secure_store.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"
#include "kit/foundation/install_key_file.h"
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
    // A user the test does not run as, for what another user owns.
    static bool giveAway(const std::filesystem::path& path) {
        constexpr uid_t kNobody = 65534;
        return ::geteuid() != kNobody && ::lchown(path.c_str(), kNobody, kNobody) == 0;
    }
    static bool makeFolder(const std::filesystem::path& path, mode_t mode) {
        return ::mkdir(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0;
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

// The key folder as it may be found. Each case is a folder of its own; the
// ones refused keep nothing, whatever was asked of them, and none is re-moded.
TEST_F(SecureStoreTest, TheKeyFolderIsTrustedOnlyWhenItIsPrivateAndTheUsersOwn) {
    const auto base = environment().keychainRoot();
    struct Case {
        const char* what;
        std::filesystem::path folder;
        // Answers false when the state cannot be made as this user.
        std::function<bool(const std::filesystem::path&)> arrange;
        bool trusted;
        unsigned modeAfter;
    };
    const auto nothing = [](const std::filesystem::path&) { return true; };
    const Case cases[] = {
        {"missing", base / "missing", nothing, true, 0700u},
        {"an existing folder it was pointed at", base / "pointed-at",
         [](const auto& folder) { return makeFolder(folder, 0755); }, true, 0755u},
        {"writable by everyone", base / "everyone",
         [](const auto& folder) { return makeFolder(folder, 0777); }, false, 0777u},
        {"writable by its group", base / "group", [](const auto& folder) { return makeFolder(folder, 0770); },
         false, 0770u},
        {"a link to a private folder", base / "link",
         [&](const auto& folder) {
             return makeFolder(base / "linked", 0700) &&
                    ::symlink((base / "linked").c_str(), folder.c_str()) == 0;
         },
         false, 0700u},
        {"another user's", base / "another",
         [](const auto& folder) { return makeFolder(folder, 0700) && giveAway(folder); }, false, 0700u},
        {"a link to a private folder named with a trailing slash", (base / "slashed").string() + "/",
         [&](const auto&) {
             return makeFolder(base / "slash-linked", 0700) &&
                    ::symlink((base / "slash-linked").c_str(), (base / "slashed").c_str()) == 0;
         },
         false, 0700u},
        {"in a folder others may write to", base / "open" / "keys",
         [&](const auto&) { return makeFolder(base / "open", 0777); }, false, 0u},
        {"in a sticky folder others may write to, as /tmp", base / "sticky" / "keys",
         [&](const auto&) { return makeFolder(base / "sticky", 01777); }, true, 0700u},
        {"in another user's folder", base / "theirs" / "keys",
         [&](const auto&) { return makeFolder(base / "theirs", 0755) && giveAway(base / "theirs"); }, false,
         0u},
        {"inside the sandbox", environment().sandboxRoot() / "keys",
         [](const auto& folder) { return makeFolder(folder, 0700); }, false, 0700u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kit::files::remove(store.itemsPath()));
        if (!c.arrange(c.folder)) {
            std::cout << "[ NOTE     ] " << c.what << ": cannot be made as this user, not checked\n";
            continue;
        }
        SecureStore::setKeyFolder(c.folder);
        EXPECT_EQ(store.setString("Password", "secret"), c.trusted);
        EXPECT_EQ(store.string("Password"), c.trusted ? Text("secret") : std::nullopt);
        EXPECT_EQ(kit::files::exists(store.itemsPath()), c.trusted);
        EXPECT_EQ(kit::files::exists(c.folder / "install.key"), c.trusted);
        EXPECT_EQ(modeOf(c.folder), c.modeAfter);
    }
}

// A key that opened the store is refused once it is no longer a private file
// of 32 bytes, even though its bytes are the same.
TEST_F(SecureStoreTest, TheKeyIsTrustedOnlyAsARegularPrivateFileOfItsSize) {
    const auto keyPath = store.keyPath();
    const auto copy = environment().keychainRoot() / "copy";
    struct Case {
        const char* what;
        std::function<bool()> arrange;
    };
    const Case cases[] = {
        {"a link to a copy of itself",
         [&] {
             return ::rename(keyPath.c_str(), copy.c_str()) == 0 &&
                    ::symlink(copy.c_str(), keyPath.c_str()) == 0;
         }},
        {"readable by others", [&] { return ::chmod(keyPath.c_str(), 0644) == 0; }},
        {"readable by its owner only but writable by the group",
         [&] { return ::chmod(keyPath.c_str(), 0620) == 0; }},
        {"a byte longer",
         [&] {
             return kit::files::writeFile(keyPath, *kit::files::readFile(keyPath) + "x",
                                          kit::files::kOwnerOnly);
         }},
        {"another user's", [&] { return giveAway(keyPath); }},
        {"with a second name", [&] { return ::link(keyPath.c_str(), copy.c_str()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kit::files::remove(keyPath));
        ASSERT_TRUE(kit::files::remove(copy));
        ASSERT_TRUE(kit::files::remove(store.itemsPath()));
        ASSERT_TRUE(store.setString("Password", "secret"));
        const auto key = kit::files::readFile(keyPath);
        if (!c.arrange()) {
            std::cout << "[ NOTE     ] " << c.what << ": cannot be made as this user, not checked\n";
            continue;
        }
        EXPECT_EQ(store.string("Password"), std::nullopt);
        EXPECT_FALSE(store.setString("Password", "another"));
        // Left as found, not replaced by a key of the store's own.
        EXPECT_EQ(kit::files::readFile(keyPath).value_or("").substr(0, 32), key.value_or(""));
    }
}

// Without a folder the user named or a home folder, there is nowhere private
// to keep the key: a fixed name in the temporary folder could be made first
// by anyone. Nothing is stored, and the reason is given.
TEST_F(SecureStoreTest, WithNoHomeFolderNothingIsStoredAndTheReasonIsGiven) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"HOME", std::nullopt}, {"MW_KEYCHAIN", std::nullopt}};
    for (auto& variable : saved) {
        if (const char* value = std::getenv(variable.name)) variable.value = value;
        ::unsetenv(variable.name);
    }
    const auto file = kit::InstallKeyFile::fromEnvironment();
    for (const auto& variable : saved) {
        if (variable.value) ::setenv(variable.name, variable.value->c_str(), 1);
    }
    EXPECT_EQ(file->createKey(), std::nullopt);
    EXPECT_NE(file->refusal().find("HOME"), std::string::npos) << file->refusal();

    // And through the store: a refused write says why.
    ASSERT_TRUE(kit::files::remove(environment().keychainRoot()));
    ASSERT_TRUE(kit::files::writeFile(environment().keychainRoot(), "not a folder"));
    EXPECT_FALSE(store.setString("Password", "secret"));
    EXPECT_NE(store.refusal().find(environment().keychainRoot().string()), std::string::npos)
        << store.refusal();
}

// The items file is in the sandbox, where an older copy can be put back: the
// store refuses one whose writes the key's side has seen outrun.
TEST_F(SecureStoreTest, AnOlderItemsFilePutBackIsRefusedWhole) {
    ASSERT_TRUE(store.setString("Password", "old"));
    ASSERT_TRUE(store.setString("GesturesPassword", "old code"));
    const auto older = kit::files::readFile(store.itemsPath());
    ASSERT_TRUE(older.has_value());
    ASSERT_TRUE(store.remove("GesturesPassword"));
    ASSERT_TRUE(store.setString("Password", "new"));

    ASSERT_TRUE(kit::files::writeFile(store.itemsPath(), *older, kit::files::kOwnerOnly));
    EXPECT_EQ(store.string("GesturesPassword"), std::nullopt);
    EXPECT_EQ(store.string("Password"), std::nullopt);
    // A write after it starts afresh: nothing of the older file comes back.
    ASSERT_TRUE(store.setString("Other", "value"));
    EXPECT_EQ(store.string("Other"), Text("value"));
    EXPECT_EQ(store.string("GesturesPassword"), std::nullopt);
}

// Without the key, the items file can still be edited: whatever is taken
// from it, added to it or put back from another write, the store is refused
// whole (every member reads as unset), never read member by member.
TEST_F(SecureStoreTest, AnItemsFileEditedMemberByMemberIsRefusedWhole) {
    using Edit = std::function<kit::Json(const kit::Json& older, kit::Json current)>;
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"the count of wrong drawings deleted",
         [](const kit::Json&, kit::Json current) {
             current.erase("GestureFailures");
             return current;
         }},
        {"an older gesture record spliced in",
         [](const kit::Json& older, kit::Json current) {
             current["GesturesPassword"] = older["GesturesPassword"];
             return current;
         }},
        {"an older file on the current write number",
         [](const kit::Json& older, kit::Json current) {
             kit::Json edited = older;
             edited["~generation"] = current["~generation"];
             return edited;
         }},
        {"a member added under a name of its own",
         [](const kit::Json&, kit::Json current) {
             current["Copied"] = current["Password"];
             return current;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store.setString("Password", "sealed password"));
        ASSERT_TRUE(store.setString("GesturesPassword", "old code"));
        const kit::Json older = items();
        ASSERT_TRUE(store.setString("GesturesPassword", "new code"));
        ASSERT_TRUE(store.setString("GestureFailures", "4"));
        setItems(c.edit(older, items()));
        for (const char* name : {"Password", "GesturesPassword", "GestureFailures"})
            EXPECT_EQ(store.string(name), std::nullopt) << name;
    }
}

// A secret sealed as the earlier version sealed the write number: under its
// own name alone. Base64 of nonce | cipher text | tag, AES-256-GCM.
std::string sealedOverItsNameAlone(const std::string& key, const std::string& name,
                                   const std::string& secret) {
    const std::string nonce = kit::randomBytes(12);
    std::string out(secret.size() + 16, '\0');
    const auto bytes = [](const std::string& text) {
        return reinterpret_cast<const unsigned char*>(text.data());
    };
    auto* writable = reinterpret_cast<unsigned char*>(out.data());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce));
    EVP_EncryptUpdate(context, nullptr, &length, bytes(name), static_cast<int>(name.size()));
    EVP_EncryptUpdate(context, writable, &length, bytes(secret), static_cast<int>(secret.size()));
    EVP_EncryptFinal_ex(context, writable + length, &length);
    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, writable + secret.size());
    EVP_CIPHER_CTX_free(context);
    return kit::base64Encode(nonce + out);
}

// What the earlier version wrote is still this install's store: it is read,
// and sealed whole at that first read, after which the earlier file is an
// older one and refused.
TEST_F(SecureStoreTest, AStoreTheEarlierVersionWroteIsReadThenSealedWhole) {
    ASSERT_TRUE(store.setString("Password", "sealed password"));
    const kit::InstallKeyFile keyFile(environment().keychainRoot(), "");
    const auto key = keyFile.key();
    const auto generation = keyFile.generation();
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(generation.has_value());
    kit::Json earlier = items();
    earlier["~generation"] = sealedOverItsNameAlone(*key, "~generation", std::to_string(*generation));
    setItems(earlier);

    EXPECT_EQ(store.string("Password"), Text("sealed password"));
    EXPECT_EQ(keyFile.generation(), *generation + 1);
    kit::Json taken = items();
    taken.erase("Password");
    setItems(taken);
    EXPECT_EQ(store.string("Password"), std::nullopt);
    setItems(earlier);
    EXPECT_EQ(store.string("Password"), std::nullopt);
}

}  // namespace
}  // namespace secure_store_test

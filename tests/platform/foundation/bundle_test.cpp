/*
 * Checks how the bundle finds settings, texts and resource files, and which source wins when
 * several give a value. The fixture writes small JSON files into the sandbox and points the shared
 * main bundle at them, then restores the original folder. Because bundle, overrides and process
 * environment outlive a single test, much of the code is about leaving nothing behind.
 */
#include "kit/foundation/bundle.h"

#include <cstdlib>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace bundle_test {
namespace {

using kit::Bundle;

// A bundle of the test's own, put back to the project's resources afterwards.
class BundleTest : public kit::testing::TestCase {
  protected:
    // The order of these members matters: original is read through bundle, and before SetUp
    // switches the folder, or TearDown would have nothing to go back to.
    Bundle& bundle = Bundle::main();
    std::filesystem::path original = bundle.resourcePath();
    std::filesystem::path resources = kit::Sandbox::current().tmp() / "resources";

    void SetUp() override {
        write("settings.json",
              R"({"serverBaseAddress":"http://file","cipherKey":"fromFile","port":8080,"flag":true})");
        write("localizable.json", R"({"greeting.test":"你好","number":5})");
        write("info.json", R"({"CFBundleShortVersionString":"2.3.1"})");
        write("menu_list.json", R"([{"title":"a"},{"title":"b"}])");
        write("broken.json", "{");
        bundle.setResourcePath(resources);
    }
    // Clears the variable here as well, since a test that stops early would skip its own unsetenv
    // and the value would hide the file's setting in later tests.
    void TearDown() override {
        ::unsetenv("MW_CIPHER_KEY");
        bundle.setResourcePath(original);
    }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(kit::files::writeFile(resources / name, text));
    }
};

TEST_F(BundleTest, SettingsComeFromTheFileThenTheEnvironmentThenOverrides) {
    EXPECT_EQ(bundle.setting("cipherKey"), "fromFile");
    ::setenv("MW_CIPHER_KEY", "fromEnvironment", 1);
    EXPECT_EQ(bundle.setting("cipherKey"), "fromEnvironment");
    bundle.overrideSetting("cipherKey", "fromTest");
    EXPECT_EQ(bundle.setting("cipherKey"), "fromTest");
    // Dropping the override uncovers the environment's value, which is still set, and not yet the
    // file's.
    bundle.clearOverrides();
    EXPECT_EQ(bundle.setting("cipherKey"), "fromEnvironment");
    ::unsetenv("MW_CIPHER_KEY");
    EXPECT_EQ(bundle.setting("cipherKey"), "fromFile");
}

TEST_F(BundleTest, SettingsThatAreNotTextReadAsTheirRenderingAndMissingOnesAsEmpty) {
    EXPECT_EQ(bundle.setting("port"), "8080");
    // The JSON value true is rendered as "1", not as "true".
    EXPECT_EQ(bundle.setting("flag"), "1");
    EXPECT_EQ(bundle.setting("absent"), "");
}

TEST(BundleEnvironment, AnOverrideOfOneTestIsGoneInTheNext) {
    const std::string fromFile = Bundle::main().setting("serverBaseAddress");
    {
        // The block ends this environment's life before the second one begins, so the override
        // must be gone by then.
        kit::testing::Environment first;
        Bundle::main().overrideSetting("serverBaseAddress", "http://127.0.0.1:1");
        EXPECT_EQ(Bundle::main().setting("serverBaseAddress"), "http://127.0.0.1:1");
    }
    kit::testing::Environment second;
    EXPECT_EQ(Bundle::main().setting("serverBaseAddress"), fromFile);
}

TEST(BundleNames, EnvironmentNamesAreUpperSnakeCaseWithThePrefix) {
    // A capital inside the name starts a new word, so cipherKey becomes CIPHER_KEY. A leading
    // capital adds no underscore, which is why key and Key share MW_KEY.
    const std::pair<const char*, const char*> cases[] = {
        {"serverBaseAddress", "MW_SERVER_BASE_ADDRESS"},
        {"cipherKey", "MW_CIPHER_KEY"},
        {"signingKey", "MW_SIGNING_KEY"},
        {"key", "MW_KEY"},
        {"Key", "MW_KEY"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Bundle::environmentName(key), name) << key;
}

TEST_F(BundleTest, ResourcesAndStringsFallBackSafely) {
    EXPECT_EQ(bundle.localizedString("greeting.test"), "你好");
    EXPECT_EQ(bundle.localizedString("unknown key"), "unknown key");
    EXPECT_EQ(bundle.localizedString("number"), "number");  // not a text: the key
    EXPECT_EQ(bundle.version(), "2.3.1");
    ASSERT_TRUE(bundle.propertyList("menu_list").has_value());
    EXPECT_EQ(bundle.propertyList("menu_list")->size(), 2u);
    // A file that does not parse gives the same empty result as one that is absent.
    EXPECT_FALSE(bundle.propertyList("broken").has_value());
    EXPECT_FALSE(bundle.propertyList("absent").has_value());
    EXPECT_EQ(bundle.pathForResource("menu_list", "json"), resources / "menu_list.json");
}

TEST_F(BundleTest, ChangingTheResourceFolderForgetsWhatWasRead) {
    // Both values are read before the switch on purpose: a copy kept from the first folder would
    // then show up below.
    EXPECT_EQ(bundle.setting("cipherKey"), "fromFile");
    EXPECT_EQ(bundle.localizedString("greeting.test"), "你好");
    bundle.setResourcePath(original);
    EXPECT_NE(bundle.setting("cipherKey"), "fromFile");
    EXPECT_EQ(bundle.localizedString("greeting.test"), "greeting.test");
}

}  // namespace
}  // namespace bundle_test

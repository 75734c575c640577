/*
 * Checks that the sandbox folders lie under the test environment's root, and that this root lives
 * only as long as its environment.
 */
#include "kit/foundation/sandbox.h"

#include "kit/foundation/files.h"
#include "kit/testing/environment.h"

namespace sandbox_test {
namespace {

class SandboxTest : public kit::testing::TestCase {};

TEST_F(SandboxTest, EveryFolderLiesUnderTheChosenRootAndExists) {
    const auto& sandbox = kit::Sandbox::current();
    const auto root = environment().sandboxRoot();
    EXPECT_EQ(sandbox.home(), root);
    EXPECT_EQ(sandbox.documents(), root / "Documents");
    EXPECT_EQ(sandbox.library(), root / "Library");
    EXPECT_EQ(sandbox.caches(), root / "Library" / "Caches");
    EXPECT_EQ(sandbox.preferences(), root / "Library" / "Preferences");
    EXPECT_EQ(sandbox.tmp(), root / "tmp");
    // Library is not listed, but caches lies inside it, so its existence follows.
    for (const auto& folder : {sandbox.documents(), sandbox.caches(), sandbox.preferences(), sandbox.tmp()}) {
        EXPECT_TRUE(kit::files::isDirectory(folder)) << folder;
    }
}

// A plain TEST, so that the block below decides when the first environment ends.
TEST(SandboxEnvironment, ARootIsFreshForEachEnvironmentAndGoneAfterwards) {
    std::filesystem::path first;
    {
        kit::testing::Environment environment;
        // Copies the path, which is still needed once the environment is gone.
        first = kit::Sandbox::current().home();
        // Leaves a file behind, so removal has to cope with a folder that is not empty.
        ASSERT_TRUE(kit::files::writeFile(kit::Sandbox::current().documents() / "note", "x"));
    }
    EXPECT_FALSE(kit::files::exists(first));
    kit::testing::Environment environment;
    EXPECT_NE(kit::Sandbox::current().home(), first);
    EXPECT_TRUE(kit::files::list(kit::Sandbox::current().documents()).empty());
}

}  // namespace
}  // namespace sandbox_test

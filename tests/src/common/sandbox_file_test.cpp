/*
 * Exercises the path, writing, deleting, renaming and size helpers of SandboxFile against real
 * files in the sandbox of the test environment. Each test builds its own folders, calls a helper,
 * then looks at the disk through kit::files or lstat, so a helper's answer is compared with what
 * it really did. Refusals are followed by a look at what was left behind.
 */
#include "common/sandbox_file.h"

#include <sys/stat.h>

#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace sandbox_file_test {
namespace {

using mw::SandboxFile;
using Path = SandboxFile::Path;

class SandboxFileTest : public kit::testing::TestCase {
  protected:
    // The size of the entry itself: lstat does not follow a link, and for a folder it gives the
    // folder's own entry, not its contents. A failed lstat records a failure but lets the test go
    // on.
    static std::uint64_t entryOf(const Path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return static_cast<std::uint64_t>(info.st_size);
    }
};

TEST_F(SandboxFileTest, FolderPathsAreTheSandboxs) {
    const auto root = environment().sandboxRoot();
    EXPECT_EQ(SandboxFile::GetHomeDirectoryPath(), root);
    EXPECT_EQ(SandboxFile::GetDocumentPath(), root / "Documents");
    EXPECT_EQ(SandboxFile::GetLibraryPath(), root / "Library");
    EXPECT_EQ(SandboxFile::GetCachePath(), root / "Library" / "Caches");
    EXPECT_EQ(SandboxFile::GetTmpPath(), root / "tmp");
    EXPECT_EQ(SandboxFile::GetPathForResource("settings.json"),
              kit::Bundle::main().resourcePath() / "settings.json");
    // The second argument is a folder placed between the resource root and the name.
    EXPECT_EQ(SandboxFile::GetPathForResource("a.png", "img"),
              kit::Bundle::main().resourcePath() / "img" / "a.png");
}

TEST_F(SandboxFileTest, PathsWithAFolderCreateTheFolderAndPlainPathsDoNot) {
    const auto caches = SandboxFile::GetCachePath();
    EXPECT_EQ(SandboxFile::GetPathForCaches("dir"), caches / "dir");
    // Asking for a plain path leaves the disk alone. This must stay ahead of CreateList below,
    // which makes this same folder.
    EXPECT_FALSE(SandboxFile::IsFileExists(caches / "dir"));
    EXPECT_EQ(SandboxFile::GetPathForCaches("x", "lists"), caches / "lists" / "x");
    EXPECT_TRUE(kit::files::isDirectory(caches / "lists"));
    // A nested folder such as a/b is made with its missing parents, while the last part, y, is
    // only named in the result.
    EXPECT_EQ(SandboxFile::GetPathForDocuments("y", "a/b"), SandboxFile::GetDocumentPath() / "a/b" / "y");
    EXPECT_TRUE(kit::files::isDirectory(SandboxFile::GetDocumentPath() / "a" / "b"));
    EXPECT_EQ(SandboxFile::GetDirectoryForCaches("c/d"), caches / "c/d");
    EXPECT_TRUE(kit::files::isDirectory(caches / "c" / "d"));
    EXPECT_EQ(SandboxFile::CreateList(caches, "dir"), caches / "dir");
    EXPECT_TRUE(kit::files::isDirectory(caches / "dir"));
}

TEST_F(SandboxFileTest, PropertyListsAreWrittenWholeAndOnlyOfTheirKind) {
    const auto path = SandboxFile::GetPathForDocuments("list.json");
    EXPECT_TRUE(SandboxFile::WriteFileArray(kit::Json{1, "two"}, path));
    EXPECT_EQ(kit::parseJson(*SandboxFile::GetDataForPath(path)), (kit::Json{1, "two"}));
    // An object is refused by the array writer, as an array is by the dictionary writer further
    // down; the top-level kind decides.
    EXPECT_FALSE(SandboxFile::WriteFileArray(kit::Json{{"a", 1}}, path));
    EXPECT_TRUE(SandboxFile::WriteFileDictionary(kit::Json{{"a", 1}}, path));
    // The first byte shows that the object replaced the array written earlier to the same path.
    EXPECT_EQ(SandboxFile::GetDataForDocuments("list.json", "")->front(), '{');
    EXPECT_FALSE(SandboxFile::WriteFileDictionary(kit::Json::array(), path));
    // The byte 0xff never occurs in UTF-8, so this value has no valid JSON text and the write
    // reports false.
    EXPECT_FALSE(SandboxFile::WriteFileDictionary(kit::Json{{"bad", std::string("\xff")}}, path));
    EXPECT_EQ(SandboxFile::GetDataForPath(SandboxFile::GetPathForDocuments("absent")), std::nullopt);
}

TEST_F(SandboxFileTest, EmptyingAFolderKeepsItAndDeletingRemovesIt) {
    const auto folder = SandboxFile::GetDirectoryForCaches("box");
    ASSERT_TRUE(kit::files::writeFile(folder / "a", "1"));
    // The folder sub is not made beforehand; writeFile has to create it for this to succeed.
    ASSERT_TRUE(kit::files::writeFile(folder / "sub" / "b", "2"));
    // Subpaths are relative to the folder and reach into subfolders, with sub listed as an entry
    // of its own before sub/b.
    EXPECT_EQ(SandboxFile::GetSubpathsAtPath(folder), (std::vector<Path>{"a", "sub", "sub/b"}));

    SandboxFile::deleteAllForCachesDir("box");
    EXPECT_TRUE(kit::files::isDirectory(folder));
    EXPECT_TRUE(SandboxFile::GetSubpathsAtPath(folder).empty());
    // Emptying a folder that does not exist creates it, so the caller has an empty folder either
    // way.
    SandboxFile::deleteAllForDocumentsDir("never made");
    EXPECT_TRUE(kit::files::isDirectory(SandboxFile::GetDocumentPath() / "never made"));

    SandboxFile::deleteDirForCaches("box");
    EXPECT_FALSE(SandboxFile::IsFileExists(folder));
    SandboxFile::DeleteFile(folder);  // nothing there: nothing happens
    const auto file = SandboxFile::GetPathForDocuments("f");
    ASSERT_TRUE(kit::files::writeFile(file, "x"));
    SandboxFile::DeleteFile(file);
    EXPECT_FALSE(SandboxFile::IsFileExists(file));
}

TEST_F(SandboxFileTest, RenameStaysInItsFolderAndNeverReplaces) {
    const auto folder = SandboxFile::GetDirectoryForDocuments("r");
    ASSERT_TRUE(kit::files::writeFile(folder / "a", "A"));
    ASSERT_TRUE(kit::files::writeFile(folder / "taken", "T"));
    // A new name must be a single plain component. Anything that could name the folder itself, its
    // parent, a subfolder or an absolute path is refused.
    for (const char* bad : {"", ".", "..", "../outside", "sub/name", "/tmp/x"}) {
        EXPECT_FALSE(SandboxFile::renameForPath(folder / "a", bad)) << bad;
    }
    // The target exists, so the rename is refused and its content stays T, where a plain POSIX
    // rename would have replaced it.
    EXPECT_FALSE(SandboxFile::renameForPath(folder / "a", "taken"));
    EXPECT_EQ(kit::files::readFile(folder / "taken"), "T");
    EXPECT_FALSE(SandboxFile::renameForPath(folder / "absent", "b"));
    // This also shows that the refusals above left the file a in place.
    EXPECT_TRUE(SandboxFile::renameForPath(folder / "a", "b"));
    EXPECT_EQ(kit::files::list(folder), (std::vector<std::string>{"b", "taken"}));
    // Only r is in Documents, so the ../outside attempt put nothing beside it.
    EXPECT_EQ(kit::files::list(SandboxFile::GetDocumentPath()), std::vector<std::string>{"r"});
}

TEST_F(SandboxFileTest, SizesFollowWhatTheFileSystemReports) {
    const auto folder = SandboxFile::GetDirectoryForCaches("dir");
    // The folder's own entry is not counted, or an empty folder would not be 0 on file systems
    // that give folders a size.
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), 0.0);  // empty
    ASSERT_TRUE(kit::files::writeFile(folder / "empty", ""));
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), 0.0);  // only empty entries

    ASSERT_TRUE(kit::files::writeFile(folder / "one", std::string(2048, 'x')));
    EXPECT_EQ(SandboxFile::fileSizeAtPath(folder / "one"), 2048);
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), 2.0);
    // The same 2048 bytes in units of 1024 * 1024. Both operands and the quotient, 0.001953125,
    // are exact in a double, so plain equality works.
    EXPECT_EQ(SandboxFile::folderSizeAtPath(folder), 2048.0 / 1048576.0);

    ASSERT_TRUE(kit::files::writeFile(folder / "sub" / "two", std::string(1024, 'y')));
    // A subfolder adds its own entry size as well as its files. That size depends on the file
    // system, so it is measured: with an entry of 4096 bytes the sum is 7168, or 7.0 KB.
    const double withSub = (2048.0 + 1024.0 + static_cast<double>(entryOf(folder / "sub"))) / 1024.0;
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), withSub);
    // Asked about a folder, fileSizeAtPath gives the entry's size alone, without the 1024 bytes
    // inside.
    EXPECT_EQ(SandboxFile::fileSizeAtPath(folder / "sub"),
              static_cast<std::int64_t>(entryOf(folder / "sub")));

    SandboxFile::deleteDirForCaches("dir");
    // A path that no longer exists measures 0 in both functions.
    EXPECT_EQ(SandboxFile::folderKbSizeAtPath(folder), 0.0);
    EXPECT_EQ(SandboxFile::fileSizeAtPath(folder), 0);
}

}  // namespace
}  // namespace sandbox_file_test

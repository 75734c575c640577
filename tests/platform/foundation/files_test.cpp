#include "kit/foundation/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace files_test {
namespace {

namespace files = kit::files;
namespace fs = std::filesystem;

class FilesTest : public kit::testing::TestCase {
  protected:
    fs::path root = kit::Sandbox::current().tmp() / "work";

    void SetUp() override { ASSERT_TRUE(files::createDirectories(root)); }

    static std::uint64_t entryOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return static_cast<std::uint64_t>(info.st_size);
    }
};

TEST_F(FilesTest, WritesAndReadsWholeFilesCreatingTheirFolders) {
    const auto path = root / "a" / "b" / "data.bin";
    const std::string bytes("line\n\0\xff end", 11);
    ASSERT_TRUE(files::writeFile(path, bytes));
    EXPECT_EQ(files::readFile(path), bytes);
    ASSERT_TRUE(files::writeFile(path, "short"));
    EXPECT_EQ(files::readFile(path), "short");
    EXPECT_EQ(files::itemSize(path), 5u);
    ASSERT_TRUE(files::writeFile(path, ""));
    EXPECT_EQ(files::readFile(path), "");  // empty, not nothing

    EXPECT_EQ(files::readFile(root / "absent"), std::nullopt);
    EXPECT_EQ(files::readFile(root), std::nullopt);  // a folder has no content
    EXPECT_EQ(files::list(path.parent_path()), std::vector<std::string>{"data.bin"});
}

TEST_F(FilesTest, AWriteThatCannotHappenLeavesTheOldContent) {
    const auto path = root / "keep";
    ASSERT_TRUE(files::writeFile(path, "old"));
    ASSERT_TRUE(files::createDirectories(root / "blocker"));
    EXPECT_FALSE(files::writeFile(root / "blocker", "new"));  // a folder is in the way
    EXPECT_FALSE(files::writeFile(path / "below-a-file", "x"));
    EXPECT_EQ(files::readFile(path), "old");
    EXPECT_EQ(files::list(root), (std::vector<std::string>{"blocker", "keep"}));
}

// What is not a plain file of ours is told apart from an absent one and never
// waited on: a FIFO left in the file's place would otherwise hold the reader
// until somebody writes to it.
TEST_F(FilesTest, ARegularFileIsReadAndAnythingElseIsUnreadableWithoutWaiting) {
    using Kind = files::FileReading::Kind;
    ASSERT_TRUE(files::writeFile(root / "plain", "content"));
    ASSERT_TRUE(files::writeFile(root / "long", std::string(65, 'x')));
    ASSERT_TRUE(files::createDirectories(root / "folder"));
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink(root / "plain", root / "link");
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain", Kind::Read, "content"}, {"absent", Kind::Absent, ""},   {"folder", Kind::Unreadable, ""},
        {"fifo", Kind::Unreadable, ""},   {"link", Kind::Unreadable, ""}, {"long", Kind::Unreadable, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto reading = files::readRegularFile(root / each.name, 64);
        EXPECT_EQ(reading.kind, each.kind);
        EXPECT_EQ(reading.bytes, each.bytes);
    }
    // The whole-file read follows a link to a file, and refuses the rest alike.
    EXPECT_EQ(files::readFile(root / "link"), "content");
    EXPECT_EQ(files::readFile(root / "fifo"), std::nullopt);
}

// A durable write replaces the content whole, as the plain one does, and a
// target it cannot replace (a folder holding files) fails without leaving its
// aside copy behind.
TEST_F(FilesTest, ADurableWriteReplacesTheContentOrFailsLeavingNothingAside) {
    const auto path = root / "ledger" / "file.json";
    ASSERT_TRUE(files::writeFileDurably(path, "first", files::kOwnerOnly));
    ASSERT_TRUE(files::writeFileDurably(path, "second", files::kOwnerOnly));
    EXPECT_EQ(files::readFile(path), "second");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, files::kOwnerOnly);

    ASSERT_TRUE(files::remove(path));
    ASSERT_TRUE(files::writeFile(path / "inside", "x"));
    EXPECT_FALSE(files::writeFileDurably(path, "third"));
    EXPECT_EQ(files::list(root / "ledger"), std::vector<std::string>{"file.json"});
}

TEST_F(FilesTest, OwnerOnlyPermissionsHoldWhateverTheProcessMask) {
    const mode_t previous = ::umask(0);
    ASSERT_TRUE(files::writeFile(root / "secret", "x", files::kOwnerOnly));
    ::umask(077);
    ASSERT_TRUE(files::writeFile(
        root / "plain", "x",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read));
    ::umask(previous);
    EXPECT_EQ(fs::status(root / "secret").permissions() & fs::perms::mask, files::kOwnerOnly);
    EXPECT_EQ(static_cast<unsigned>(fs::status(root / "plain").permissions() & fs::perms::mask), 0644u);
}

TEST_F(FilesTest, RemovesFilesAndWholeFolders) {
    ASSERT_TRUE(files::writeFile(root / "f" / "g" / "h", "x"));
    EXPECT_TRUE(files::exists(root / "f" / "g" / "h"));
    EXPECT_TRUE(files::remove(root / "f" / "g" / "h"));
    EXPECT_TRUE(files::isDirectory(root / "f" / "g"));
    EXPECT_TRUE(files::remove(root / "f"));
    EXPECT_FALSE(files::exists(root / "f"));
    EXPECT_TRUE(files::remove(root / "never there"));
}

TEST_F(FilesTest, SizesAreWhatTheFileSystemReports) {
    const auto folder = root / "sized";
    EXPECT_EQ(files::folderSize(folder), 0u);  // absent
    ASSERT_TRUE(files::createDirectories(folder));
    EXPECT_EQ(files::folderSize(folder), 0u);  // the folder's own entry does not count
    ASSERT_TRUE(files::writeFile(folder / "empty", ""));
    EXPECT_EQ(files::folderSize(folder), 0u);

    ASSERT_TRUE(files::writeFile(folder / "one", std::string(2048, 'a')));
    EXPECT_EQ(files::folderSize(folder), 2048u);

    ASSERT_TRUE(files::writeFile(folder / "sub" / "two", std::string(100, 'b')));
    // A sub-folder adds its own entry as well as what it holds; the entry's size
    // is whatever this file system says, so it is read, not assumed.
    EXPECT_EQ(files::folderSize(folder), 2048u + 100u + entryOf(folder / "sub"));
    EXPECT_EQ(files::itemSize(folder / "sub"), entryOf(folder / "sub"));
    EXPECT_EQ(files::itemSize(folder / "absent"), 0u);
    EXPECT_EQ(files::folderSize(folder / "one"), 0u);  // a file is not a folder

    // A link counts as itself, not as what it points to.
    fs::create_symlink(folder / "one", folder / "link");
    EXPECT_EQ(files::folderSize(folder), 2048u + 100u + entryOf(folder / "sub") + entryOf(folder / "link"));
}

TEST_F(FilesTest, ListsAndSubpathsAreSortedAndRelative) {
    for (const char* name : {"b/x", "a", "b/c/y"}) ASSERT_TRUE(files::writeFile(root / name, "1"));
    EXPECT_EQ(files::list(root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(files::subpaths(root), (std::vector<fs::path>{"a", "b", "b/c", "b/c/y", "b/x"}));
    EXPECT_TRUE(files::list(root / "absent").empty());
    EXPECT_TRUE(files::subpaths(root / "absent").empty());
}

}  // namespace
}  // namespace files_test

#include "mapped_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace frontend {
namespace mapped_file_test {
namespace {

class MappedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("mapped-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

// A file reads as it is, followed through a link; an empty one is empty.
// Anything else is refused at once: a FIFO nobody writes to never holds the
// server thread that asked.
TEST_F(MappedFileTest, MapsRegularFilesAndRefusesEverythingElseWithoutWaiting) {
    std::ofstream(folder_ / "face.ttf", std::ios::binary) << std::string("\0\1\0\0face", 8);
    std::ofstream(folder_ / "empty.ttf");
    std::filesystem::create_symlink(folder_ / "face.ttf", folder_ / "link.ttf");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.ttf").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder.ttf");

    struct Case {
        const char* name;
        bool opens;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"face.ttf", true, std::string("\0\1\0\0face", 8)},
        {"link.ttf", true, std::string("\0\1\0\0face", 8)},
        {"empty.ttf", true, ""},
        {"fifo.ttf", false, ""},
        {"folder.ttf", false, ""},
        {"absent.ttf", false, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto file = MappedFile::open(folder_ / row.name);
        ASSERT_EQ(file != nullptr, row.opens);
        if (file) {
            EXPECT_EQ(file->bytes(), row.bytes);
        }
    }
}

}  // namespace
}  // namespace mapped_file_test
}  // namespace frontend

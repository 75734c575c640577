// The folders below the application (common/, user/, net/) include nothing
// from app/ or the screens' folders: what they need of the application comes
// through the shell app/ installs. This reads the sources to keep it so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace mw::layering_test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLowerFolders = {"common", "user", "net"};

// Every folder of the client's sources other than the lower ones sits above
// them: app/ and each screen folder, new ones included.
std::set<std::string> foldersAbove(const fs::path& sources) {
    std::set<std::string> above;
    for (const auto& entry : fs::directory_iterator(sources)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() &&
            std::find(kLowerFolders.begin(), kLowerFolders.end(), name) == kLowerFolders.end()) {
            above.insert(name);
        }
    }
    return above;
}

// "file: #include "folder/..."" for each include of a lower folder's file that
// reaches a folder above, in the order of the paths.
std::vector<std::string> upwardIncludes(const fs::path& sources) {
    const std::set<std::string> above = foldersAbove(sources);
    std::vector<fs::path> files;
    for (const auto& folder : kLowerFolders) {
        if (!fs::is_directory(sources / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(sources / folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> found;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] != '#') continue;
            const auto directive = line.find_first_not_of(" \t", start + 1);
            if (directive == std::string::npos || line.compare(directive, 7, "include") != 0) continue;
            const auto open = line.find('"', directive);
            const auto slash = open == std::string::npos ? open : line.find('/', open);
            if (slash == std::string::npos) continue;
            if (above.count(line.substr(open + 1, slash - open - 1)) == 0) continue;
            found.push_back(fs::relative(file, sources).string() + ": " + line.substr(start));
        }
    }
    return found;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

class ScratchTree {
  public:
    ScratchTree() {
        std::string pattern = (fs::temp_directory_path() / "layering_test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    }
    ~ScratchTree() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const fs::path& root() const { return root_; }
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

  private:
    fs::path root_;
};

TEST(LayeringTest, LowerFoldersIncludeNothingFromTheFoldersAbove) {
    const fs::path sources = MW_CLIENT_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(sources / "common")) << sources;
    // Without the screen folders the check would pass on anything.
    ASSERT_TRUE(foldersAbove(sources).count("app")) << sources;
    ASSERT_TRUE(foldersAbove(sources).count("signin")) << sources;

    const auto found = upwardIncludes(sources);
    EXPECT_TRUE(found.empty()) << "Includes that reach above common/, user/ and net/:" << listed(found);
}

TEST(LayeringTest, NamesEachUpwardIncludeAndPassesTheRest) {
    const ScratchTree tree;
    ASSERT_FALSE(tree.root().empty());
    tree.write("app/app_delegate.h", "");
    tree.write("home/sort_item.h", "");
    tree.write("signin/login.h", "");
    tree.write("common/a.cpp",
               "#include \"common/a.h\"\n"
               "#include <app/not_ours.h>\n"
               "#include \"kit/ui/view.h\"\n"
               "#include \"app/app_delegate.h\"\n"
               "// #include \"home/only_in_a_comment.h\"\n"
               "const char* text = \"app/in_a_string\";\n");
    tree.write("common/deeper/b.h", "#  include \"home/sort_item.h\"\n#include \"net/reply.h\"\n");
    tree.write("user/c.cpp", "#include \"common/theme.h\"\n#include \"user/c.h\"\n");
    tree.write("net/d.cpp", "#include \"signin/login.h\"\n");
    tree.write("app/e.cpp", "#include \"home/sort_item.h\"\n");  // above may include above

    EXPECT_EQ(upwardIncludes(tree.root()), (std::vector<std::string>{
                                               "common/a.cpp: #include \"app/app_delegate.h\"",
                                               "common/deeper/b.h: #  include \"home/sort_item.h\"",
                                               "net/d.cpp: #include \"signin/login.h\"",
                                           }));
}

}  // namespace
}  // namespace mw::layering_test

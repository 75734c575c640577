// The client's sources stand in one order of floors, low to high, and a file
// includes only its own folder and the folders below it. A new folder must
// be given its floor here before anything may include it. This reads the
// sources to keep it so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mw::layering_test {
namespace {

namespace fs = std::filesystem;

// Low to high. main.cpp is the program itself, on top.
const std::vector<std::string> kOrder = {
    "common",  // pure helpers: texts, dates, the wire cipher, caches (no kit UI)
    "net",     // the service: requests, replies, settings, the gate, the change ledger
    "user",    // the user record, its stored settings, the application shell
    "screen",  // base screens, looks and theme, lists and paging, shared models and cells
    "signin",   "security", "funds", "messages", "calculator", "invest",
    "home",     "info",     "news",  "transfer", "account",    "borrow",
    "app",  // the delegate, the tabs, the side menu: it opens every feature
    "main.cpp",
};

bool isSource(const fs::path& path) {
    const auto extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// Each folder and source file directly in `sources` that the order does not
// place.
std::vector<std::string> unplaced(const fs::path& sources, const std::vector<std::string>& order) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(sources)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() && !isSource(entry.path())) continue;
        if (std::find(order.begin(), order.end(), name) == order.end()) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Include {
    std::string line;    // as written, from the '#'
    std::string target;  // the quoted path
};

// The quoted includes of `file` (with `angled`, the <...> ones too):
// directives only, not comments or texts.
std::vector<Include> includesOf(const fs::path& file, bool angled = false) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] != '#') continue;
        const auto directive = line.find_first_not_of(" \t", start + 1);
        if (directive == std::string::npos || line.compare(directive, 7, "include") != 0) continue;
        auto open = line.find('"', directive);
        auto close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos && angled) {
            open = line.find('<', directive);
            close = open == std::string::npos ? open : line.find('>', open + 1);
        }
        if (close == std::string::npos) continue;
        found.push_back({line.substr(start), line.substr(open + 1, close - open - 1)});
    }
    return found;
}

// Each source file under `sources` with its path relative to it, in order.
std::vector<std::pair<fs::path, std::string>> sourceFiles(const fs::path& sources) {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.is_regular_file() && isSource(entry.path()))
            files.emplace_back(entry.path(), fs::relative(entry.path(), sources).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first part of a relative path: the floor a file or include is on
// ("main.cpp" is its own).
std::string firstPart(const std::string& relative) {
    return relative.substr(0, relative.find('/'));
}

// "file: #include "folder/..."" for each include that reaches a floor above
// the file's own, in the order of the paths. Includes of no floor (kit, a
// library) and files of no floor (named by unplaced()) are not read.
std::vector<std::string> climbingIncludes(const fs::path& sources, const std::vector<std::string>& order) {
    std::map<std::string, std::size_t> floors;
    for (std::size_t i = 0; i < order.size(); ++i) floors[order[i]] = i;
    std::vector<std::string> found;
    for (const auto& [file, relative] : sourceFiles(sources)) {
        const auto own = floors.find(firstPart(relative));
        if (own == floors.end()) continue;
        for (const auto& include : includesOf(file)) {
            if (include.target.find('/') == std::string::npos) continue;
            const auto target = floors.find(firstPart(include.target));
            if (target != floors.end() && target->second > own->second)
                found.push_back(relative + ": " + include.line);
        }
    }
    return found;
}

// "file: #include ..." for each include of the suite's own support
// (kit/testing), however it is spelled: quoted or angled, through "../" from
// the file's folder or with "./" and doubled slashes. The program ships
// none of it.
std::vector<std::string> testSupportIncludes(const fs::path& sources) {
    std::vector<std::string> found;
    for (const auto& [file, relative] : sourceFiles(sources)) {
        for (const auto& include : includesOf(file, true)) {
            const std::string written = fs::path(include.target).lexically_normal().generic_string();
            const std::string reached =
                (file.parent_path() / include.target).lexically_normal().generic_string();
            if (written.find("kit/testing/") != std::string::npos ||
                reached.find("kit/testing/") != std::string::npos) {
                found.push_back(relative + ": " + include.line);
            }
        }
    }
    return found;
}

// "a <-> b" for each pair of folders whose files include each other.
std::vector<std::string> mutualPairs(const fs::path& sources) {
    std::set<std::pair<std::string, std::string>> edges;
    for (const auto& [file, relative] : sourceFiles(sources)) {
        const std::string own = firstPart(relative);
        for (const auto& include : includesOf(file)) {
            if (include.target.find('/') == std::string::npos) continue;
            const std::string target = firstPart(include.target);
            if (target != own && fs::is_directory(sources / target)) edges.insert({own, target});
        }
    }
    std::vector<std::string> found;
    for (const auto& [from, to] : edges) {
        if (from < to && edges.count({to, from}) != 0) found.push_back(from + " <-> " + to);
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

// What may block goes through kit, which declares each such call
// (kit/foundation/blocking_call.h) so that one made on the main loop is named
// wherever it comes from. The same call spelt directly would block unseen:
// a file opened, read, written, synced, renamed, listed or removed, a sleep,
// a wait for another thread, a process started, a database asked.
const std::vector<std::string> kUndeclaredBlocking = {
    "std::ifstream",
    "std::ofstream",
    "std::fstream",
    "fopen(",
    "::open(",
    "::read(",
    "::write(",
    "fsync(",
    "fdatasync(",
    "rename(",
    "unlink(",
    "std::filesystem::rename",
    "std::filesystem::remove",
    "std::filesystem::create_director",
    "std::filesystem::copy",
    "std::filesystem::directory_iterator",
    "std::filesystem::recursive_directory_iterator",
    "std::filesystem::file_size",
    "std::filesystem::resize_file",
    "sleep_for",
    "sleep_until",
    "usleep(",
    "nanosleep(",
    "std::thread",
    "std::jthread",
    "std::async",
    "std::future",
    "std::condition_variable",
    ".join()",
    "popen(",
    "std::system(",
    "::system(",
    "fork(",
    "execv",
    "sqlite3_",
};
// The client's own threads wait for their work; the program's start and end
// run before and after the main loop.
const std::set<std::string> kOwnThreads = {"app/heap_trimmer.h", "app/heap_trimmer.cpp", "main.cpp"};

bool identifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A file's code without its comments, texts and character literals, so that
// only what is compiled is read.
std::string codeOf(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string code;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            code += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            code += ' ';
        } else if (text.compare(i, 2, "R\"") == 0) {
            const std::size_t open = text.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            i = text.find(close, open);
            if (i == std::string::npos) break;
            i += close.size() - 1;
            code += "\"\"";
        } else if (text[i] == '"' || (text[i] == '\'' && (i == 0 || !identifierCharacter(text[i - 1])))) {
            const char quote = text[i];
            for (++i; i < text.size() && text[i] != quote; ++i)
                if (text[i] == '\\') ++i;
            code += "\"\"";
        } else {
            code += text[i];
        }
    }
    return code;
}

// Whether the spelling at `at` is the call it names and not part of another
// name: "::open(" and "std::thread" stand after no name; "fsync(" is the
// system's own, plain, global or std's, never a member (kit's declared
// "calls.fsync(") or another scope's ("AccountButton::open(").
bool standsAlone(const std::string& code, std::size_t at, const std::string& spelling) {
    if (!identifierCharacter(spelling[0]) && spelling[0] != ':') return true;
    if (at == 0) return true;
    const char before = code[at - 1];
    if (identifierCharacter(before) || before == '.') return false;
    if (before == '>') return at < 2 || code[at - 2] != '-';
    if (before != ':') return true;
    if (spelling[0] == ':' || spelling.starts_with("std::")) return false;
    // name( after a scope: std's (or its this_thread) alone, or the global one.
    std::size_t start = at - 2;
    while (start > 0 && identifierCharacter(code[start - 1])) --start;
    const std::string scope = code.substr(start, at - 2 - start);
    return scope.empty() || scope == "std" || scope == "this_thread";
}

// "file: spelling" for each blocking call under `sources` spelt past kit, the
// own threads' files left out.
std::vector<std::string> undeclaredBlocking(const fs::path& sources) {
    std::vector<std::string> found;
    for (const auto& [file, relative] : sourceFiles(sources)) {
        if (kOwnThreads.count(fs::path(relative).generic_string()) != 0) continue;
        const std::string code = codeOf(file);
        for (const auto& spelling : kUndeclaredBlocking) {
            for (std::size_t at = code.find(spelling); at != std::string::npos;
                 at = code.find(spelling, at + 1)) {
                if (!standsAlone(code, at, spelling)) continue;
                found.push_back(relative + ": " + spelling);
                break;
            }
        }
    }
    return found;
}

// A file of `floor`: main.cpp is itself the floor.
std::string fileOn(const std::string& floor, const std::string& name) {
    return floor == "main.cpp" ? floor : floor + "/" + name;
}

TEST(LayeringTest, TheSourcesKeepTheOrderOfFloors) {
    const fs::path sources = MW_CLIENT_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(sources / "common")) << sources;

    // Every floor is there, so that the order does not outlive a folder...
    for (const auto& floor : kOrder) EXPECT_TRUE(fs::exists(sources / floor)) << floor << " is gone";
    // ...and every folder has its floor.
    const auto homeless = unplaced(sources, kOrder);
    EXPECT_TRUE(homeless.empty()) << "Give these a floor in kOrder:" << listed(homeless);

    const auto climbing = climbingIncludes(sources, kOrder);
    EXPECT_TRUE(climbing.empty()) << "Includes that climb to a floor above their own:" << listed(climbing);
    const auto mutual = mutualPairs(sources);
    EXPECT_TRUE(mutual.empty()) << "Folders that include each other:" << listed(mutual);
    const auto support = testSupportIncludes(sources);
    EXPECT_TRUE(support.empty()) << "The suite's support, included by the program:" << listed(support);
}

// The served program is the client with the browser front end linked in
// (tools/front-end/src): that ships none of the suite's support either.
TEST(LayeringTest, TheFrontEndIncludesNothingOfTheSuitesSupport) {
    const fs::path frontEnd = fs::path(MW_CLIENT_SOURCE_DIR).parent_path() / "tools" / "front-end" / "src";
    ASSERT_TRUE(fs::is_regular_file(frontEnd / "front_end.cpp")) << frontEnd;
    const auto support = testSupportIncludes(frontEnd);
    EXPECT_TRUE(support.empty()) << "The suite's support, included by the front end:" << listed(support);
}

// Each spelling that reaches kit/testing is named; kit's other folders and
// a folder merely named like it are not.
TEST(LayeringTest, NamesEveryWayOfIncludingTheSuitesSupport) {
    const ScratchTree tree;
    ASSERT_FALSE(tree.root().empty());
    tree.write("src/net/a.cpp",
               "#include \"kit/testing/aside.h\"\n"
               "#include <kit/testing/driver.h>\n"
               "#include \"kit/./testing//step_watch.h\"\n"
               "#include \"../../platform/kit/testing/aside.h\"\n"
               "#include \"kit/ui/view.h\"\n"
               "#include \"net/testing_tools.h\"\n"
               "// #include \"kit/testing/in_a_comment.h\"\n");
    tree.write("src/platform/kit/testing/aside.h", "");
    EXPECT_EQ(testSupportIncludes(tree.root() / "src"),
              (std::vector<std::string>{
                  "net/a.cpp: #include \"kit/testing/aside.h\"",
                  "net/a.cpp: #include <kit/testing/driver.h>",
                  "net/a.cpp: #include \"kit/./testing//step_watch.h\"",
                  "net/a.cpp: #include \"../../platform/kit/testing/aside.h\"",
              }));
}

// Every pair of floors of the real order on a scratch tree: each include of
// a floor above is named, and none of a floor below.
TEST(LayeringTest, NamesEachIncludeThatClimbsBetweenAnyTwoFloors) {
    const ScratchTree tree;
    ASSERT_FALSE(tree.root().empty());
    std::vector<std::string> expected;
    for (std::size_t low = 0; low < kOrder.size(); ++low) {
        std::string text;
        for (std::size_t high = 0; high < kOrder.size(); ++high) {
            if (high == low || kOrder[high] == "main.cpp") continue;
            const std::string include = "#include \"" + kOrder[high] + "/x.h\"";
            text += include + "\n";
            if (high > low) expected.push_back(fileOn(kOrder[low], "a.cpp") + ": " + include);
        }
        tree.write(fileOn(kOrder[low], "a.cpp"), text);
    }
    std::sort(expected.begin(), expected.end());

    auto found = climbingIncludes(tree.root(), kOrder);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    // Sixteen floors below app/ each climb to all above them but main.cpp.
    EXPECT_EQ(found.size(), (kOrder.size() - 2) * (kOrder.size() - 1) / 2);
}

TEST(LayeringTest, ReadsOnlyRealIncludesAndNamesFoldersWithoutAFloor) {
    const ScratchTree tree;
    ASSERT_FALSE(tree.root().empty());
    const std::vector<std::string> order = {"common", "screen", "home", "app"};
    tree.write("common/a.cpp",
               "#include \"common/a.h\"\n"
               "#include <app/not_ours.h>\n"
               "#include \"kit/ui/view.h\"\n"
               "// #include \"home/only_in_a_comment.h\"\n"
               "const char* text = \"app/in_a_string\";\n");
    tree.write("screen/deeper/b.h", "#  include \"home/sort_item.h\"\n#include \"common/a.h\"\n");
    tree.write("home/c.cpp", "#include \"screen/b.h\"\n#include \"app/app_delegate.h\"\n");
    tree.write("app/d.cpp", "#include \"home/c.h\"\n#include \"newfolder/e.h\"\n");
    tree.write("newfolder/e.cpp", "#include \"app/d.h\"\n");
    tree.write("notes.txt", "");

    EXPECT_EQ(climbingIncludes(tree.root(), order), (std::vector<std::string>{
                                                        "home/c.cpp: #include \"app/app_delegate.h\"",
                                                        "screen/deeper/b.h: #  include \"home/sort_item.h\"",
                                                    }));
    EXPECT_EQ(unplaced(tree.root(), order), std::vector<std::string>{"newfolder"});
    EXPECT_EQ(mutualPairs(tree.root()),
              (std::vector<std::string>{"app <-> home", "app <-> newfolder", "home <-> screen"}));
}

TEST(LayeringTest, TheClientBlocksOnlyThroughKit) {
    const fs::path sources = MW_CLIENT_SOURCE_DIR;
    ASSERT_TRUE(fs::is_regular_file(sources / "main.cpp")) << sources;
    const auto found = undeclaredBlocking(sources);
    EXPECT_TRUE(found.empty()) << "Calls that may block, made past kit's declaration:" << listed(found);
}

// Each spelling in code is named once a file; the same words in a comment, a
// text or a longer name are not, nor anything in the own threads' files.
TEST(LayeringTest, NamesEachBlockingCallSpeltPastKit) {
    const ScratchTree tree;
    ASSERT_FALSE(tree.root().empty());
    tree.write("calculator/a.cpp",
               "void f() {\n"
               "    std::this_thread::sleep_for(std::chrono::seconds(1));\n"
               "    std::this_thread::sleep_for(std::chrono::seconds(2));\n"
               "    worker.join();\n"
               "    std::ifstream in(\"x\");\n"
               "}\n");
    tree.write("net/b.cpp",
               "int g() { std::filesystem::remove_all(p); return ::open(p, 0); }\n"
               "std::condition_variable wake;\n");
    tree.write("info/c.cpp",
               "// sleep_for, ::open( and fsync( in a comment\n"
               "/* std::thread in a block\n comment */\n"
               "const char* text = \"usleep( and \\\" fork( in a text\";\n"
               "const char* raw = R\"x(std::async( inside)x\";\n"
               "void h() { AccountButton::open(*this); myfsync(1); notsqlite3_x(); }\n"
               "void k() { calls.fsync(1); calls->fdatasync(2); Kind::system(); a.rename(b); }\n"
               "static Kind system();\n");
    tree.write("user/d.cpp",
               "void m() { std::system(\"x\"); ::fsync(3); rename(a, b); int n = 1'000'000; }\n");
    tree.write("app/heap_trimmer.cpp", "std::jthread thread; void k() { wake.wait_for(lock); }\n");
    tree.write("main.cpp", "int main() { watcher.join(); }\n");
    EXPECT_EQ(undeclaredBlocking(tree.root()), (std::vector<std::string>{
                                                   "calculator/a.cpp: std::ifstream",
                                                   "calculator/a.cpp: sleep_for",
                                                   "calculator/a.cpp: .join()",
                                                   "net/b.cpp: ::open(",
                                                   "net/b.cpp: std::filesystem::remove",
                                                   "net/b.cpp: std::condition_variable",
                                                   "user/d.cpp: fsync(",
                                                   "user/d.cpp: rename(",
                                                   "user/d.cpp: std::system(",
                                               }));
}

}  // namespace
}  // namespace mw::layering_test

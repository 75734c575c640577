// A look the screens share has one home: a colour value is written out in
// one file only (a theme header, or the one file that paints it), and the
// main screen's size is asked of the platform in one place. This reads the
// sources to keep it so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mw::look_rules_test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> sourceFiles(const fs::path& sources) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code of a text without its comments, which may name a colour as an
// example ("#D70029"); string literals are kept whole.
std::string withoutComments(const std::string& text) {
    std::string code;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            code.append(text, i, stop - i);
            i = stop;
        } else if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else {
            code += text[i++];
        }
    }
    return code;
}

int component(const std::string& text) {
    return static_cast<int>(std::stol(text, nullptr, 0));
}

// The colour values a text writes out, each as "r,g,b" (with ",alpha" when
// one is given) from kit's rgb(...) and hex text "#rrggbb", and a braced
// kit::Color{...} of fractions as "r/g/b" in its own figures.
std::set<std::string> colourLiterals(const std::string& text) {
    static const std::regex rgb(
        R"(Color::rgb\(\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(0x[0-9a-fA-F]+|\d+)\s*(?:,\s*([0-9.]+)\s*)?\))");
    static const std::regex braced(
        R"(Color\{\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+)\s*\})");
    static const std::regex hex(R"re("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})")re");
    std::set<std::string> found;
    const auto add = [&](int r, int g, int b, const std::string& alpha) {
        std::string value = std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
        if (!alpha.empty() && std::stod(alpha) != 1.0) value += "," + alpha;
        found.insert(value);
    };
    for (std::sregex_iterator it(text.begin(), text.end(), rgb), end; it != end; ++it) {
        add(component((*it)[1]), component((*it)[2]), component((*it)[3]), (*it)[4]);
    }
    // Fractions stay as written: 0.847 is not 216/255, and a screen that
    // paints the one does not share the other's look.
    for (std::sregex_iterator it(text.begin(), text.end(), braced), end; it != end; ++it) {
        std::string value = (*it)[1].str() + "/" + (*it)[2].str() + "/" + (*it)[3].str();
        if (std::stod((*it)[4]) != 1.0) value += "/" + (*it)[4].str();
        found.insert(value);
    }
    for (std::sregex_iterator it(text.begin(), text.end(), hex), end; it != end; ++it) {
        add(std::stoi((*it)[1], nullptr, 16), std::stoi((*it)[2], nullptr, 16),
            std::stoi((*it)[3], nullptr, 16), "");
    }
    return found;
}

TEST(LookRules, ReadsColoursInEveryFormTheSourcesWriteButNotInComments) {
    const std::set<std::string> found = colourLiterals(withoutComments(
        "kit::Color::rgb(215, 0, 41); kit::Color::rgb(0x18, 0xb1, 0x5f); kit::Color::rgb(0, 0, 0, 0.5);\n"
        " kit::Color{0.847, 0.847, 0.847, 1}; colorWithHexString(\"#E34F4F\"); kit::Color::rgb(1, 2, 3, "
        "1.0)\n"
        "// as \"#D70029\" or rgb(9, 9, 9)\n/* kit::Color::rgb(8, 8, 8) */ \"http://a\"; kit::Color::rgb(10, "
        "11, 12);"));
    EXPECT_EQ(found, (std::set<std::string>{"215,0,41", "24,177,95", "0,0,0,0.5", "0.847/0.847/0.847",
                                            "227,79,79", "1,2,3", "10,11,12"}));
}

// A colour written out in two files is a look without a home: the next change
// of it finds one of them and not the other.
TEST(LookRules, EachColourIsWrittenOutInOneFileOnly) {
    const fs::path sources = MW_CLIENT_SOURCE_DIR;
    std::map<std::string, std::vector<std::string>> filesOf;
    std::size_t files = 0;
    for (const auto& file : sourceFiles(sources)) {
        ++files;
        for (const auto& value : colourLiterals(withoutComments(contents(file)))) {
            filesOf[value].push_back(fs::relative(file, sources).string());
        }
    }
    ASSERT_GT(files, 500u) << "the sources were not found under " << sources;
    ASSERT_GT(filesOf.size(), 20u) << "too few colours found: the reading is broken";
    std::vector<std::string> shared;
    for (const auto& [value, where] : filesOf) {
        if (where.size() < 2) continue;
        std::string line = "rgb(" + value + ") in";
        for (const auto& file : where) line += " " + file;
        shared.push_back(line);
    }
    EXPECT_TRUE(shared.empty()) << shared.size() << " colours are written out in more than one file:\n  "
                                << [&] {
                                       std::string all;
                                       for (const auto& line : shared) all += line + "\n  ";
                                       return all;
                                   }();
}

// mainScreenSize() in screen/main_screen.h is the one way to the size.
TEST(LookRules, TheScreenSizeIsAskedOfThePlatformInOnePlace) {
    const fs::path sources = MW_CLIENT_SOURCE_DIR;
    std::vector<std::string> asking;
    for (const auto& file : sourceFiles(sources)) {
        if (contents(file).find("Application::shared().mainScreenSize()") != std::string::npos) {
            asking.push_back(fs::relative(file, sources).string());
        }
    }
    EXPECT_EQ(asking, std::vector<std::string>{"screen/main_screen.h"});
}

}  // namespace
}  // namespace mw::look_rules_test

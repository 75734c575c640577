/*
 * Checks that colour text loses surrounding whitespace and its prefix, and that anything but six
 * remaining characters gives the clear colour.
 */
#include "screen/color_tools.h"

#include <gtest/gtest.h>

namespace mw {
namespace color_tools_test {
namespace {

TEST(ColorToolsTest, HexTexts) {
    const kit::Color brandRed = kit::Color::rgb(215, 0, 41);
    struct Case {
        const char* text;
        kit::Color expected;
    };
    // 0xD7 is 215 and 0x29 is 41. Three digits are not expanded and eight are not read as having
    // alpha.
    const Case cases[] = {
        {"#D70029", brandRed},
        {"0xd70029", brandRed},
        {" d70029\n", brandRed},
        {"0X#d70029", brandRed},  // "0X" goes first, then "#"
        {"#FFFFFF", kit::Color::rgb(255, 255, 255)},
        {"#000000", kit::Color::rgb(0, 0, 0)},
        {"#FFF", kit::Color::clear()},
        {"#D70029FF", kit::Color::clear()},
        {"", kit::Color::clear()},
        {"#GG0029", kit::Color::rgb(0, 0, 41)},  // a pair that is not hexadecimal counts as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorTools::colorWithHexString(c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace color_tools_test
}  // namespace mw

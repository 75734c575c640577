#include "kit/ui/text_metrics.h"

#include <gtest/gtest.h>

namespace kit {
namespace text_metrics_test {
namespace {

const Font kFont14 = Font::systemFont(14);  // half-width 7, full-width 14, line 17

TEST(FontTest, NamesAndEquality) {
    EXPECT_EQ(Font::systemFont(15), Font::systemFont(15));
    EXPECT_NE(Font::systemFont(15), Font::boldSystemFont(15));
    EXPECT_NE(Font::systemFont(15), Font::systemFont(16));
    EXPECT_TRUE(Font::boldSystemFont(10).isBold());
    EXPECT_FALSE(Font::systemFont(10).isBold());
    EXPECT_EQ(Font{}, Font::systemFont(17));
    EXPECT_EQ(Font::named("Helvetica-Bold", 12).withSize(13), Font::named("Helvetica-Bold", 13));
}

TEST(TextMetricsTest, AdvancesAndLineHeight) {
    struct Case {
        const char* text;
        double width;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 21},
        {"返回", 28},        // CJK: full width
        {"1,234.56元", 70},  // 8 half-width + 1 full-width
        {"，。", 28},        // CJK punctuation is full width
        {"ＡＢ", 28},        // full-width forms
        {"😀", 14},           // emoji: full width, one character though two UTF-16 units
        {"e\u0301", 7},      // a combining mark adds nothing
        {"a\tb", 42},        // a tab is four spaces
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textWidth(c.text, kFont14), c.width) << c.text;
    }
    EXPECT_EQ(textWidth("返回", Font::boldSystemFont(16)), 32);  // bold measures as regular
    EXPECT_EQ(lineHeight(kFont14), 17);
    EXPECT_EQ(lineHeight(Font::systemFont(15)), 18);
    EXPECT_EQ(lineHeight(Font::systemFont(17)), 21);
    EXPECT_EQ(textSize("abc", kFont14), (Size{21, 17}));
    EXPECT_EQ(textSize("", kFont14), (Size{0, 0}));
    EXPECT_EQ(textSize("ab\nabcd", kFont14), (Size{28, 34}));  // line breaks always break
}

TEST(TextMetricsTest, WordWrapBreaksAfterSpacesAndAroundCJK) {
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // "hello " is 42 wide but its space hangs: "hello" (35) fits in 35.
        {"hello world", 35, {"hello ", "world"}},
        {"hello world", 77, {"hello world"}},
        {"hello world", 80, {"hello world"}},
        {"a bb ccc", 35, {"a bb ", "ccc"}},
        {"中文字符", 30, {"中文", "字符"}},  // CJK breaks between any two characters
        {"ab中文", 30, {"ab中", "文"}},
        {"abcdefgh", 21, {"abc", "def", "gh"}},  // a word too long is cut between characters
        {"go abcdefgh", 21, {"go ", "abc", "def", "gh"}},
        {"line one\n\nthree", 0, {"line one", "", "three"}},  // no limit: one line per paragraph
        {"a\r\nb\r", 100, {"a", "b"}},                        // CRLF is one break; a final break adds no line
        {"中", 5, {"中"}},                                    // one character always takes a line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapText(c.text, kFont14, c.width), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextMetricsTest, WrappedSizeIsWidestLineByLineCount) {
    EXPECT_EQ(textSize("hello world", kFont14, 40), (Size{35, 34}));
    EXPECT_EQ(textSize("hello     world", kFont14, 40), (Size{35, 34}));  // hanging spaces
    EXPECT_EQ(textSize("中文字符中文字符", kFont14, 60), (Size{56, 34}));
    EXPECT_EQ(textSize("中文字符中文字符", kFont14, 60, LineBreakMode::WordWrap, 1), (Size{56, 17}));
    EXPECT_EQ(textSize("中", kFont14, 5), (Size{14, 17}));  // wider than the box
    EXPECT_EQ(textSize("", kFont14, 100), (Size{0, 0}));
    EXPECT_EQ(textSize("\n", kFont14, 100), (Size{0, 17}));
}

TEST(TextMetricsTest, CharWrapIgnoresWordBoundaries) {
    EXPECT_EQ(wrapText("hello world", kFont14, 35, LineBreakMode::CharWrap),
              (std::vector<std::string>{"hello ", "world"}));
    EXPECT_EQ(wrapText("ab cdef", kFont14, 35, LineBreakMode::CharWrap),
              (std::vector<std::string>{"ab cd", "ef"}));
    EXPECT_EQ(wrapText("ab cdef", kFont14, 35, LineBreakMode::WordWrap),
              (std::vector<std::string>{"ab ", "cdef"}));
}

}  // namespace
}  // namespace text_metrics_test
}  // namespace kit

#include "kit/foundation/text.h"

#include <gtest/gtest.h>

namespace kit::text {
namespace text_test {
namespace {

TEST(TextTest, LengthCountsUtf16CodeUnits) {
    struct Case {
        const char* text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文", 2},       // BMP ideographs: one unit each, three UTF-8 bytes each
        {"😀", 2},          // astral: a surrogate pair
        {"𠮷野家", 4},     // astral CJK extension B ideograph plus two BMP ones
        {"e\xCC\x81", 2},  // decomposed é: base and combining mark
        {"\xC3\xA9", 1},   // precomposed é
        {"a\xFF"
         "b",
         3},  // a malformed byte counts as one U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(length16(c.text), c.length) << c.text;
    }
}

TEST(TextTest, SubstringClampsAndCountsUnits) {
    struct Case {
        const char* text;
        std::size_t from;
        std::size_t length;
        const char* expected;
    };
    const Case cases[] = {
        {"13812345678", 3, 4, "1234"},
        {"中文名字", 1, 2, "文名"},
        {"中文", 1, 10, "文"},  // longer than what is left: what there is
        {"中文", 2, 1, ""},     // at the end
        {"中文", 99, 1, ""},    // past the end
        {"a😀b", 1, 2, "😀"},     // both halves of the pair
        {"a😀b", 3, 1, "b"},
        {"a😀b", 1, 1, "\xEF\xBF\xBD"},  // half a pair cannot be shown: U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(substring16(c.text, c.from, c.length), c.expected) << c.text << " " << c.from;
    }
    EXPECT_EQ(substringFrom16("身份证号码", 3), "号码");
    EXPECT_EQ(substringTo16("身份证号码", 2), "身份");
    EXPECT_EQ(substringTo16("身份", 20), "身份");
    EXPECT_EQ(characterAt16("a中", 1), u'中');
    EXPECT_EQ(characterAt16("a中", 2), 0);
}

TEST(TextTest, ReplaceCountsUnitsAndClampsTheRange) {
    struct Case {
        const char* text;
        std::size_t from;
        std::size_t length;
        const char* with;
        const char* expected;
    };
    const Case cases[] = {
        {"13812345678", 3, 4, "****", "138****5678"},
        {"13812345678", 3, 0, " ", "138 12345678"},  // an empty range inserts
        {"中文名字", 1, 2, "**", "中**字"},
        {"a😀b", 1, 2, "-", "a-b"},   // both halves of the pair
        {"abc", 2, 99, "Z", "abZ"},  // longer than what is left
        {"abc", 9, 1, "Z", "abcZ"},  // past the end: appended
        {"abc", 1, std::string::npos, "", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replace16(c.text, c.from, c.length, c.with), c.expected) << c.text << " " << c.from;
    }
}

TEST(TextTest, CompareUsesUtf16OrderNotCodePointOrder) {
    // U+FF61 sorts after U+1F600 in UTF-16 (0xFF61 > 0xD83D) but before it by code point.
    EXPECT_GT(compare16("\xEF\xBD\xA1", "😀"), 0);
    EXPECT_LT(compare16("abc", "abd"), 0);
    EXPECT_LT(compare16("ab", "abc"), 0);
    EXPECT_EQ(compare16("中文", "中文"), 0);
}

TEST(TextTest, TrimRemovesUnicodeWhiteSpaceAndLineBreaksAtBothEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"  abc  ", "abc"},
        {"\t\r\n abc\n", "abc"},
        {"\u3000中 文\u3000", "中 文"},          // ideographic space; the inner one stays
        {"\u00A0\u2028abc\u2029\u0085", "abc"},  // no-break space, line/paragraph separators, NEL
        {"\u200Babc", "\u200Babc"},              // a zero-width space is not white space
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text), c.expected) << c.text;
    }
}

TEST(TextTest, ConversionsRoundTrip) {
    const std::string text = "a中😀\u00e9";
    EXPECT_EQ(fromUtf16(toUtf16(text)), text);
    EXPECT_EQ(fromUtf32(toUtf32(text)), text);
    EXPECT_EQ(toUtf32(text).size(), 4u);
    EXPECT_EQ(fromUtf16(u"\xD800x"), "\xEF\xBF\xBDx");  // a lone surrogate
}

TEST(TextTest, Utf8PrefixNeverEndsInsideACharacter) {
    // One, three, four and two bytes: every limit keeps the characters that
    // fit whole.
    const std::string mixed = "a长😀é";
    const std::size_t ends[] = {0, 1, 4, 8, 10};
    for (std::size_t limit = 0; limit <= mixed.size() + 1; ++limit) {
        std::size_t kept = 0;
        for (const std::size_t end : ends) {
            if (end <= limit) kept = end;
        }
        const std::string_view prefix = utf8Prefix(mixed, limit);
        EXPECT_EQ(prefix, std::string_view(mixed).substr(0, kept)) << "limit " << limit;
        EXPECT_EQ(prefix.data(), mixed.data());
    }

    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"", 5, ""},
        {"长长", 5, "长"},
        {"\xEF\xBF\xBD!", 2, ""},  // U+FFFD is a character like any other
        // Bytes that are no character are kept as they are, one at a time.
        {"a\xFF\xFE"
         "b",
         2, "a\xFF"},
        {"a\xFF\xFE"
         "b",
         3, "a\xFF\xFE"},
        {"\x80\x80\x80\x80\x80", 3, "\x80\x80\x80"},
        {"\xE9\x95"
         "a",
         1, "\xE9"},  // a character missing its end
        {"\xC0\xAF"
         "a",
         1, "\xC0"},  // an overlong slash
        {"\xED\xA0\x80"
         "a",
         2, "\xED\xA0"},  // an encoded surrogate
        {"\xFF长", 2, "\xFF"},
        {"\xF4\x90\x80\x80", 3, "\xF4\x90\x80"},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Prefix(c.text, c.limit), c.expected) << c.text << " at " << c.limit;
    }
}

}  // namespace
}  // namespace text_test
}  // namespace kit::text

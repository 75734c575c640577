#include "kit/foundation/regex.h"

#include <gtest/gtest.h>

namespace kit {
namespace regex_test {
namespace {

TEST(RegexTest, MatchesTheWholeText) {
    struct Case {
        const char* text;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"123", R"(\d+)", true},
        {"abc123", R"(\d+)", false},  // a partial match does not count
        {"123abc", R"(\d+)", false},
        {"a@b.cn", R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})", true},
        {"中文", R"(^[\u4e00-\u9fa5]+$)", true},  // ICU reads the \u escapes
        {"中a", R"(^[\u4e00-\u9fa5]+$)", false},
        {"张三_1", "[一-龥A-Za-z0-9_]{2,5}", true},  // literal CJK range
        {"😀", "^.$", true},                          // one code point, two UTF-16 units
        {"line\nbreak", "^.{10}$", false},           // "." stops at line breaks
        {"", "^.{0,3}$", true},
        {"x", "([", false},  // a broken pattern matches nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matches(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
    }
}

}  // namespace
}  // namespace regex_test
}  // namespace kit

#include "screen/string_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/ui/text_metrics.h"

namespace mw {
namespace string_size_test {
namespace {

TEST(StringSizeTest, MeasuresWithTheTextMetricModelRoundedUp) {
    const kit::Font font = kit::Font::systemFont(16);                    // CJK 16, line 20
    EXPECT_EQ(StringSize::widthWithFont("返回", font, 17), 32);          // the back button's title
    EXPECT_EQ(StringSize::widthWithFont("返回", std::nullopt, 17), 34);  // the system font, 17 pt
    EXPECT_EQ(StringSize::heightWithFont("中文字符中文字符", font, 64), 40);
    EXPECT_EQ(StringSize::heightWithFont("", font, 64), 0);
    // "hello " and "world" on two lines, as wide as the wider word, rounded up.
    const double hello = std::max(kit::textWidth("hello", font), kit::textWidth("world", font));
    EXPECT_EQ(StringSize::sizeWithFontConstrainedToWidth("hello world", font, 50),
              (kit::Size{std::ceil(hello), 40}));
    EXPECT_EQ(StringSize::sizeWithFontConstrainedToHeight("hello world", font, 20),
              (kit::Size{std::ceil(kit::textWidth("hello world", font)), 20}));
    // Real widths are fractional and round up to whole points.
    const double abc = kit::textWidth("abc", kit::Font::systemFont(13));
    EXPECT_NE(abc, std::ceil(abc));
    EXPECT_EQ(StringSize::widthWithFont("abc", kit::Font::systemFont(13), 20), std::ceil(abc));
}

TEST(StringSizeTest, ReverseKeepsCharactersWhole) {
    EXPECT_EQ(StringSize::reverseString("abc"), "cba");
    EXPECT_EQ(StringSize::reverseString("中文"), "文中");
    EXPECT_EQ(StringSize::reverseString("a😀b"), "b😀a");
    EXPECT_EQ(StringSize::reverseString(""), "");
}

}  // namespace
}  // namespace string_size_test
}  // namespace mw

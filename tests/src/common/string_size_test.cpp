#include "common/string_size.h"

#include <gtest/gtest.h>

namespace mw {
namespace string_size_test {
namespace {

TEST(StringSizeTest, MeasuresWithTheTextMetricModelRoundedUp) {
    const kit::Font font = kit::Font::systemFont(16);                    // half 8, full 16, line 20
    EXPECT_EQ(StringSize::widthWithFont("返回", font, 17), 32);          // the back button's title
    EXPECT_EQ(StringSize::widthWithFont("返回", std::nullopt, 17), 34);  // the system font, 17 pt
    EXPECT_EQ(StringSize::heightWithFont("中文字符中文字符", font, 64), 40);
    EXPECT_EQ(StringSize::heightWithFont("", font, 64), 0);
    EXPECT_EQ(StringSize::sizeWithFontConstrainedToWidth("hello world", font, 50), (kit::Size{40, 40}));
    EXPECT_EQ(StringSize::sizeWithFontConstrainedToHeight("hello world", font, 20), (kit::Size{88, 20}));
    // A size of 13 pt: half-width advances of 6.5 round up.
    EXPECT_EQ(StringSize::widthWithFont("abc", kit::Font::systemFont(13), 20), 20);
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

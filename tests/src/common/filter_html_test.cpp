#include "common/filter_html.h"

#include <gtest/gtest.h>

namespace mw {
namespace filter_html_test {
namespace {

TEST(FilterHTML, DropsTagsAndSpacesKeepingTheTextInOrder) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<p>借款用于<b>车辆</b>周转。</p>", "借款用于车辆周转。"},
        // A tag that recurs goes everywhere at once, attributes and all.
        {"<p>一</p><p>二</p><br/><p class=\"x\">三</p>", "一二三"},
        {"甲&nbsp;乙&nbsp;&nbsp;丙", "甲乙丙"},
        {"<span>&nbsp;&nbsp;说明</span>", "说明"},
        {"没有标签的文字", "没有标签的文字"},
        {"", ""},
        // A "<" that no ">" closes is text, and so is what follows it.
        {"金额 < 5000 元", "金额 < 5000 元"},
        {"<b>利率</b> 12% <i", "利率 12% <i"},
        // A ">" without an "<" before it is text too.
        {"a > b<br>c", "a > bc"},
        // Nested angle brackets: the tag runs from the first "<" to the first ">".
        {"x<a<b>y", "xy"},
        {"<<b>b>", "b>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterHTML(c.html), c.text) << c.html;
    }
}

}  // namespace
}  // namespace filter_html_test
}  // namespace mw

#include "kit/ui/label.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"

namespace label_test {
namespace {

using kit::AttributedString;
using kit::Color;
using kit::Font;
using kit::Label;
using kit::Size;

TEST(LabelTest, SizeThatFitsFollowsTheLineCount) {
    auto label = kit::make<Label>();
    label->setFont(Font::systemFont(10));  // Latin 5 pt, CJK 10 pt, lines 12 pt
    label->setText("ab 中文字");           // 15 + 30 = 45 pt on one line
    EXPECT_EQ(label->sizeThatFits({20, 100}), (Size{45, 12}));
    label->numberOfLines = 0;
    // "ab " (its space hanging), "中文", "字".
    EXPECT_EQ(label->sizeThatFits({20, 100}), (Size{20, 36}));
    label->numberOfLines = 2;
    EXPECT_EQ(label->sizeThatFits({20, 100}), (Size{20, 24}));
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({20, 100}), (Size{0, 0}));
}

TEST(LabelTest, AttributedRunsCountUtf16UnitsAndTextReplacesThem) {
    AttributedString text("投资😀100元", Font::systemFont(10));
    // 投 资 😀(2 units) 1 0 0 元 = 8 units.
    ASSERT_EQ(text.length(), 8u);
    text.addColor(Color::redColor(), {4, 3});        // "100"
    text.addFont(Font::boldSystemFont(20), {2, 2});  // the emoji
    text.addColor(Color::blackColor(), {7, 99});     // clamped to "元"

    const auto runs = text.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].range, (kit::Range{0, 2}));
    EXPECT_EQ(runs[1].range, (kit::Range{2, 2}));
    EXPECT_EQ(runs[1].font, Font::boldSystemFont(20));
    EXPECT_EQ(runs[2].range, (kit::Range{4, 3}));
    EXPECT_EQ(runs[2].color, Color::redColor());
    EXPECT_EQ(runs[3].range, (kit::Range{7, 1}));

    // Mixed fonts on one line: each character in its own font, the line as
    // high as its largest font: 10+10 + 20 + 5+5+5 + 10 = 65, ceil(24).
    auto label = kit::make<Label>();
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "投资😀100元");
    EXPECT_EQ(label->sizeThatFits({}), (Size{65, 24}));

    label->setText("plain");
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->dump()["text"], "plain");
}

TEST(LabelTest, LabelsAndImageViewsTakeNoTouchesByDefault) {
    EXPECT_FALSE(kit::make<Label>()->userInteractionEnabled);
    EXPECT_FALSE(kit::make<kit::ImageView>()->userInteractionEnabled);
    EXPECT_TRUE(kit::make<kit::View>()->userInteractionEnabled);
}

class ImageTest : public kit::testing::TestCase {};

TEST_F(ImageTest, NamedImagesComeFromTheManifest) {
    const auto back = kit::Image::named("nav_back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "nav_back");
    EXPECT_EQ(back->size(), (Size{12, 20}));
    EXPECT_EQ(kit::Image::named("nav_back.png"), back);
    EXPECT_EQ(kit::Image::named("nav_back@2x"), back);
    EXPECT_EQ(kit::Image::named("nav_back_select"), nullptr);
    EXPECT_EQ(kit::Image::named(""), nullptr);

    auto view = kit::make<kit::ImageView>(kit::Image::named("hud_error"));
    EXPECT_EQ(view->frame().size, (Size{37, 37}));
    EXPECT_EQ(view->dump()["image"], "hud_error");
    view->image = kit::Image::named("missing");
    EXPECT_FALSE(view->dump().contains("image"));
}

}  // namespace
}  // namespace label_test

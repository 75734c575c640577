#include "kit/ui/label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/text_metrics.h"

namespace label_test {
namespace {

using kit::AttributedString;
using kit::Color;
using kit::Font;
using kit::Label;
using kit::Size;

TEST(LabelTest, SizeThatFitsFollowsTheLineCount) {
    auto label = kit::make<Label>();
    label->setFont(Font::systemFont(10));  // CJK 10 pt, lines 12 pt
    label->setText("ab 中文字");           // "ab " and 30 pt of CJK on one line, rounded up
    EXPECT_EQ(label->sizeThatFits({20, 100}),
              (Size{std::ceil(kit::textWidth("ab 中文字", label->font())), 12}));
    label->setNumberOfLines(0);
    // "ab " (its space hanging), "中文", "字".
    EXPECT_EQ(kit::wrapText("ab 中文字", label->font(), 20), (std::vector<std::string>{"ab ", "中文", "字"}));
    EXPECT_EQ(label->sizeThatFits({20, 100}), (Size{20, 36}));
    label->setNumberOfLines(2);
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

    // Mixed fonts on one line: each run in its own font, the line as high as
    // its largest font (ceil(24)).
    auto label = kit::make<Label>();
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "投资😀100元");
    const double width = kit::textWidth("投资", Font::systemFont(10)) +
                         kit::textWidth("😀", Font::boldSystemFont(20)) +
                         kit::textWidth("100元", Font::systemFont(10));
    EXPECT_EQ(label->sizeThatFits({}), (Size{std::ceil(width), 24}));

    label->setText("plain");
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->dump()["text"], "plain");
}

// A label that shrinks its text draws it at the largest size that fits its
// bounds (no smaller than its floor), tells the page that size, and still
// measures at its own font, as the phone's label does.
TEST(LabelTest, ShrinkingToFitDrawsTheTextAtTheSizeThatFits) {
    const Font font = Font::systemFont(20);
    const double wide = kit::textWidth("ZQ9005", font);  // one line at 20 pt
    struct Case {
        const char* name;
        bool shrinks;
        double width;
        double floor;
        double expectedSize;  // 0: the width says it (text as wide as the frame)
    };
    const Case cases[] = {
        {"fits as it is", true, std::ceil(wide) + 1, 0, 20},
        {"does not shrink", false, 30, 0, 20},
        {"shrinks to the width", true, 30, 0, 0},
        {"stops at its floor", true, 30, 0.9, 18},
    };
    for (const auto& c : cases) {
        auto label = kit::make<Label>(kit::Rect(0, 0, c.width, 24));
        label->setFont(font);
        label->setText("ZQ9005");
        label->adjustsFontSizeToFitWidth = c.shrinks;
        label->minimumScaleFactor = c.floor;
        const Font drawn = label->drawnFont();
        if (c.expectedSize > 0) {
            EXPECT_DOUBLE_EQ(drawn.size, c.expectedSize) << c.name;
        } else {
            EXPECT_LT(drawn.size, 20) << c.name;
            EXPECT_LE(kit::textWidth("ZQ9005", drawn), c.width) << c.name;
            EXPECT_GT(kit::textWidth("ZQ9005", drawn), c.width - 0.01) << c.name;
        }
        EXPECT_EQ(drawn.name, font.name) << c.name;
        EXPECT_EQ(label->dump()["font"], kit::Json::array({font.name, drawn.size})) << c.name;
        EXPECT_EQ(label->sizeThatFits({}).width, std::ceil(wide)) << c.name;
    }
}

// Several lines shrink until the wrapped text fits the label's height on the
// lines it allows; an attributed text's own fonts shrink with it.
TEST(LabelTest, ShrinkingSeveralLinesFitsTheHeightAndScalesEveryRun) {
    auto label = kit::make<Label>(kit::Rect(0, 0, 60, 40));
    label->setFont(Font::systemFont(12));
    label->setNumberOfLines(0);
    label->adjustsFontSizeToFitWidth = true;
    label->setText("投资人的名字很长很长很长");  // 12 × 12 pt of CJK: 3 lines of 14.4 pt at 12 pt
    const Font drawn = label->drawnFont();
    EXPECT_LT(drawn.size, 12);
    const Size shown = kit::textSize(label->text(), drawn, 60);
    EXPECT_LE(shown.height, 40);
    EXPECT_LE(shown.width, 60);
    // A little larger no longer fits.
    EXPECT_GT(kit::textSize(label->text(), drawn.withSize(drawn.size + 0.05), 60).height, 40);

    AttributedString text("投资100元", Font::systemFont(12));
    text.addFont(Font::boldSystemFont(24), {2, 3});
    auto single = kit::make<Label>(kit::Rect(0, 0, 40, 30));
    single->setAttributedText(text);
    single->adjustsFontSizeToFitWidth = true;
    const double scale = single->drawnScale();
    ASSERT_LT(scale, 1);
    EXPECT_LE(single->textSizeAt(scale, 0, 1).width, 40);
    const auto runs = single->dump()["runs"];
    ASSERT_TRUE(runs.is_array());
    EXPECT_DOUBLE_EQ(runs[1]["font"][1].get<double>(), 24 * scale);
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

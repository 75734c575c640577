/*
 * Pins down what the view factories hand back and how the frame helpers move or resize a view. A
 * factory call gives a frame, a look and an optional parent; the tests then read back the finished
 * view, including properties the call did not mention, such as a label's clear background. Several
 * tests run a table of named cases and put the name in the failure message. Expected shadow
 * defaults are read from an untouched label, so they follow the toolkit if it changes them.
 */
#include "screen/ui_init_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "kit/testing/environment.h"
#include "kit/ui/text_metrics.h"
#include "screen/ui_view_frame.h"

namespace mw {
namespace ui_init_method_test {
namespace {

// GoogleTest makes a new fixture for each test, so parent starts without subviews every time. The
// fixture holds it, which keeps it alive for the superview checks.
class ViewFactoriesTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<kit::View> parent = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
};

TEST_F(ViewFactoriesTest, LabelFrameLinesAndFont) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool fit;
        kit::Rect frame;
        kit::Rect expectedFrame;
        int expectedLines;
    };
    const kit::Rect box(15, 12, 100, 20);
    // "hello world" on one line, its real width rounded up.
    const double helloWorld = std::ceil(kit::textWidth("hello world", kit::Font::systemFont(14)));
    // Fitting keeps the origin and gives the frame the size of the text, so the 200 by 40 box
    // shrinks to one 17-point line as wide as the rounded-up text, while the 20-point box grows to
    // 34. The line count 0 goes with fitting even where the text takes two lines, so it is a
    // setting and not a count. Without text there is nothing to measure, and frame and line count
    // stay as in the unfitted row.
    const Case cases[] = {
        {"no fitting", "亲，未登录或登录过期", false, box, box, 1},
        // Ten CJK characters of 14 pt (one em each) in 100 pt: 7 + 3 per line, 17-pt lines.
        {"fitted to two lines", "亲，未登录或登录过期", true, box, kit::Rect(15, 12, 98, 34), 0},
        {"fitted narrower", "hello world", true, kit::Rect(0, 0, 200, 40), kit::Rect(0, 0, helloWorld, 17),
         0},
        {"fitting without text", std::nullopt, true, box, box, 1},
    };
    for (const auto& c : cases) {
        auto label = UIInitLabel(c.frame,
                                 LabelLook{.font = kit::Font::systemFont(14),
                                           .textColor = kit::Color::rgb(62, 62, 62),
                                           .alignment = kit::TextAlignment::Center,
                                           .fitHeight = c.fit},
                                 c.text, parent.get());
        EXPECT_EQ(label->frame(), c.expectedFrame) << c.name;
        EXPECT_EQ(label->numberOfLines(), c.expectedLines) << c.name;
        // A missing text reads back as an empty string, so the two cannot be told apart on the
        // label.
        EXPECT_EQ(label->text(), c.text.value_or("")) << c.name;
        EXPECT_EQ(label->superview(), parent) << c.name;
        EXPECT_EQ(label->font(), kit::Font::systemFont(14)) << c.name;
        EXPECT_EQ(label->textColor, kit::Color::rgb(62, 62, 62)) << c.name;
        EXPECT_EQ(label->textAlignment, kit::TextAlignment::Center) << c.name;
        EXPECT_EQ(label->backgroundColor, kit::Color::clear()) << c.name;
        EXPECT_FALSE(label->shadowColor) << c.name;
    }
}

TEST_F(ViewFactoriesTest, LabelShadowComesFromTheLook) {
    // What a label has before anyone sets a shadow.
    const auto plain = kit::make<kit::Label>();
    struct Case {
        const char* name;
        std::optional<kit::Color> shadowColor;
        std::optional<kit::Size> shadowOffset;
        std::optional<kit::Color> expectedColor;
        kit::Size expectedOffset;
    };
    // Colour and offset are applied separately: whichever the look leaves out keeps the value of
    // the untouched label. An offset alone is therefore stored although there is no colour to go
    // with it.
    const Case cases[] = {
        {"colour and offset", kit::Color::blackColor(), kit::Size{1, 1}, kit::Color::blackColor(),
         kit::Size{1, 1}},
        {"offset alone", std::nullopt, kit::Size{2, 3}, std::nullopt, kit::Size{2, 3}},
        {"colour alone", kit::Color::redColor(), std::nullopt, kit::Color::redColor(), plain->shadowOffset},
        {"neither", std::nullopt, std::nullopt, plain->shadowColor, plain->shadowOffset},
    };
    for (const auto& c : cases) {
        auto label = UIInitLabel(kit::Rect(0, 0, 50, 20),
                                 LabelLook{.font = kit::Font::systemFont(15),
                                           .textColor = kit::Color::whiteColor(),
                                           .shadowColor = c.shadowColor,
                                           .shadowOffset = c.shadowOffset},
                                 "a");
        EXPECT_EQ(label->shadowColor, c.expectedColor) << c.name;
        EXPECT_EQ(label->shadowOffset, c.expectedOffset) << c.name;
        EXPECT_EQ(label->textColor, kit::Color::whiteColor()) << c.name;
        EXPECT_EQ(label->superview(), nullptr) << c.name;
    }
}

// The factories' unit names itself with a class that holds nothing.
static_assert(std::is_empty_v<UIInitMethod>);

// The positional label factory: the shadow only with its flag, the colour
// only when given; everything else as the look factory makes it.
TEST_F(ViewFactoriesTest, ShadowLabelSetsItsShadowOnlyWithTheFlag) {
    const auto plain = kit::make<kit::Label>();
    struct Case {
        const char* name;
        bool shadow;
        std::optional<kit::Color> shadowColor;
        std::optional<kit::Color> expectedColor;
        kit::Size expectedOffset;
    };
    // The call below passes the offset 1 by 2 for every row, so the last one shows that with the
    // flag off both the colour and the offset are dropped. With the flag on and no colour, the
    // offset is set and the colour stays at its default.
    const Case cases[] = {
        {"shadow with a colour", true, kit::Color::blackColor(), kit::Color::blackColor(), kit::Size{1, 2}},
        {"shadow without a colour", true, std::nullopt, plain->shadowColor, kit::Size{1, 2}},
        {"no shadow, a colour and an offset given", false, kit::Color::blackColor(), plain->shadowColor,
         plain->shadowOffset},
    };
    const kit::Rect frame(15, 12, 100, 20);
    for (const auto& c : cases) {
        // The two flags stand side by side, first fitting and then shadow; swapped, they would
        // still compile. Fitting is off here, which is why the frame stays as given and the line
        // count is 1.
        auto label = UIInitLabelWithShadow(parent, kit::TextAlignment::Right, "亲", kit::Font::systemFont(14),
                                           kit::Color::rgb(62, 62, 62), false, c.shadow, c.shadowColor, frame,
                                           kit::Size{1, 2});
        EXPECT_EQ(label->shadowColor, c.expectedColor) << c.name;
        EXPECT_EQ(label->shadowOffset, c.expectedOffset) << c.name;
        EXPECT_EQ(label->frame(), frame) << c.name;
        EXPECT_EQ(label->text(), "亲") << c.name;
        EXPECT_EQ(label->textAlignment, kit::TextAlignment::Right) << c.name;
        EXPECT_EQ(label->textColor, kit::Color::rgb(62, 62, 62)) << c.name;
        EXPECT_EQ(label->numberOfLines(), 1) << c.name;
        EXPECT_EQ(label->superview(), parent) << c.name;
    }
    // Fitted, and without a parent.
    const auto fitted = UIInitLabelWithShadow(nullptr, kit::TextAlignment::Left, "亲，未登录或登录过期",
                                              kit::Font::systemFont(14), kit::Color::blackColor(), true, true,
                                              kit::Color::whiteColor(), frame, kit::Size{0, 1});
    // The same size the look factory gives this text: 7 characters of 14 points make 98 wide, and
    // 2 lines of 17 make 34 high.
    EXPECT_EQ(fitted->frame(), kit::Rect(15, 12, 98, 34));
    EXPECT_EQ(fitted->numberOfLines(), 0);
    EXPECT_EQ(fitted->shadowColor, kit::Color::whiteColor());
    EXPECT_EQ(fitted->superview(), nullptr);

    // The plain positional form is the shadow one with its flag off.
    const auto unshadowed = UIInitLabel(parent, kit::TextAlignment::Center, std::nullopt,
                                        kit::Font::systemFont(12), kit::Color::redColor(), false, frame);
    EXPECT_EQ(unshadowed->shadowColor, plain->shadowColor);
    EXPECT_EQ(unshadowed->shadowOffset, plain->shadowOffset);
    EXPECT_EQ(unshadowed->text(), "");
    EXPECT_EQ(unshadowed->font(), kit::Font::systemFont(12));
    EXPECT_EQ(unshadowed->textColor, kit::Color::redColor());
    EXPECT_EQ(unshadowed->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(unshadowed->backgroundColor, kit::Color::clear());
    EXPECT_EQ(unshadowed->superview(), parent);
}

TEST_F(ViewFactoriesTest, PlainViewGetsABorderOnlyWithColourAndWidth) {
    struct Case {
        const char* name;
        std::optional<kit::Color> borderColor;
        double borderWidth;
        double cornerRadius;
        double expectedWidth;
    };
    const auto grey = kit::Color::rgb(198, 198, 198);
    // A border given by half is not drawn at all: the width stays 0 even when 1 was asked for but
    // no colour came with it.
    const Case cases[] = {
        {"colour, no width", grey, 0, 0, 0},
        {"width, no colour", std::nullopt, 1, 0, 0},
        {"both", grey, 1, 4, 1},
    };
    for (const auto& c : cases) {
        auto view = UIInitViewWithBorder(parent, kit::Color::whiteColor(), c.borderColor,
                                         kit::Rect(20, 80, 335, 35), c.borderWidth, c.cornerRadius);
        EXPECT_EQ(view->layer.borderWidth, c.expectedWidth) << c.name;
        // Without a border the layer's colour is left open, as a width of 0 shows nothing of it.
        if (c.expectedWidth != 0) {
            EXPECT_EQ(view->layer.borderColor, grey) << c.name;
        }
        EXPECT_EQ(view->layer.cornerRadius, c.cornerRadius) << c.name;
        // Holds for the radius of 4 as well: rounding the corners does not switch on clipping to
        // them.
        EXPECT_FALSE(view->layer.masksToBounds) << c.name;
        EXPECT_EQ(view->backgroundColor, kit::Color::whiteColor()) << c.name;
        EXPECT_EQ(view->frame(), kit::Rect(20, 80, 335, 35)) << c.name;
    }
    auto plain = UIInitView(nullptr, kit::Color::rgb(245, 245, 245), kit::Rect(0, 0, 10, 10));
    EXPECT_EQ(plain->layer.borderWidth, 0);
    EXPECT_EQ(plain->layer.cornerRadius, 0);
}

TEST_F(ViewFactoriesTest, ImageViewFillsClipsAndTakesTouches) {
    auto picture = kit::Image::named("hud_error");
    auto withImage = UIInitImageView(parent, picture, kit::Rect(10, 20, 70, 70));
    EXPECT_EQ(withImage->image, picture);
    EXPECT_EQ(withImage->contentMode, kit::ContentMode::ScaleAspectFill);
    // Filling while keeping the proportions can make the picture larger than the frame, and
    // clipping cuts off what sticks out. In this 70 by 70 frame a picture of 140 by 70 would lose
    // 35 points on each side.
    EXPECT_TRUE(withImage->clipsToBounds);
    EXPECT_TRUE(withImage->userInteractionEnabled);
    EXPECT_EQ(withImage->frame(), kit::Rect(10, 20, 70, 70));  // not sized to the picture
    EXPECT_EQ(withImage->superview(), parent);
    // Neither a parent nor a picture is required; the view is made all the same and its image
    // stays null.
    EXPECT_EQ(UIInitImageView(nullptr, nullptr, kit::Rect())->image, nullptr);
}

// One object plays both roles, data source and delegate. It reports no rows, so there is no row
// for which a table would need the null cell.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    int numberOfRowsInSection(kit::TableView&, int) override { return 0; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&,
                                                              const kit::IndexPath&) override {
        return nullptr;
    }
};

TEST_F(ViewFactoriesTest, TableViewTakesOnlyWhatIsGiven) {
    auto rows = std::make_shared<Rows>();
    auto table = UIInitTableView(parent, rows, rows, kit::TableViewStyle::Grouped,
                                 kit::TableViewCellSeparatorStyle::None, kit::Rect(0, 40, 375, 583));
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(table->separatorStyle, kit::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->dataSource(), rows);
    EXPECT_EQ(table->tableDelegate(), rows);
    EXPECT_EQ(table->backgroundView(), nullptr);
    EXPECT_EQ(table->superview(), parent);
    EXPECT_EQ(static_cast<unsigned>(table->autoresizingMask), 26u);

    // Null is allowed for source, delegate and parent, and leaves all three unset.
    auto bare = UIInitTableView(nullptr, nullptr, nullptr, kit::TableViewStyle::Plain,
                                kit::TableViewCellSeparatorStyle::SingleLine, kit::Rect(0, 0, 100, 100));
    EXPECT_EQ(bare->dataSource(), nullptr);
    EXPECT_EQ(bare->tableDelegate(), nullptr);
    EXPECT_EQ(bare->superview(), nullptr);
}

TEST(ViewFrameTest, AccessorsReadAndRewriteTheFrame) {
    auto view = kit::make<kit::View>(kit::Rect(10, 20, 100, 50));
    // The far edges and centres are worked out from origin and size: 10 + 100, 20 + 50, 10 + 100 /
    // 2 and 20 + 50 / 2.
    EXPECT_EQ(Frame::right(*view), 110);
    EXPECT_EQ(Frame::bottom(*view), 70);
    EXPECT_EQ(Frame::centerX(*view), 60);
    EXPECT_EQ(Frame::centerY(*view), 45);

    struct Case {
        const char* name;
        void (*change)(kit::View&);
        kit::Rect expected;
    };
    // Setting an edge or a centre moves the view and keeps its size: right 300 gives x = 300 - 100
    // = 200, bottom 30 gives y = 30 - 50 = -20, and centre x 0 gives x = 0 - 50 = -50. Negative
    // origins are kept, not raised to 0. Width, height and size do the opposite and hold the
    // origin.
    const Case cases[] = {
        {"right moves", [](kit::View& v) { Frame::setRight(v, 300); }, kit::Rect(200, 20, 100, 50)},
        {"bottom moves", [](kit::View& v) { Frame::setBottom(v, 30); }, kit::Rect(10, -20, 100, 50)},
        {"top moves", [](kit::View& v) { Frame::setTop(v, 5); }, kit::Rect(10, 5, 100, 50)},
        {"left moves", [](kit::View& v) { Frame::setLeft(v, 0); }, kit::Rect(0, 20, 100, 50)},
        {"width resizes", [](kit::View& v) { Frame::setWidth(v, 40); }, kit::Rect(10, 20, 40, 50)},
        {"height resizes", [](kit::View& v) { Frame::setHeight(v, 8); }, kit::Rect(10, 20, 100, 8)},
        {"centre x", [](kit::View& v) { Frame::setCenterX(v, 0); }, kit::Rect(-50, 20, 100, 50)},
        {"centre y", [](kit::View& v) { Frame::setCenterY(v, 100); }, kit::Rect(10, 75, 100, 50)},
        {"origin",
         [](kit::View& v) {
             Frame::setOrigin(v, {1, 2});
         },
         kit::Rect(1, 2, 100, 50)},
        {"size",
         [](kit::View& v) {
             Frame::setSize(v, {3, 4});
         },
         kit::Rect(10, 20, 3, 4)},
    };
    for (const auto& c : cases) {
        // The rows share one view, so it goes back to the starting frame first; otherwise a row
        // would begin where the last one left off.
        view->setFrame(kit::Rect(10, 20, 100, 50));
        c.change(*view);
        EXPECT_EQ(view->frame(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ui_init_method_test
}  // namespace mw

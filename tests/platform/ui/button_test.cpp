/*
 * Checks how a button picks and lays out its title, colour and images. Values are stored per
 * control state, the current ones are looked up from the selected, enabled and highlighted flags
 * with Normal as the fallback, and the label, image view and dump must agree with that lookup. The
 * layout tests work out exact frames from text and image sizes. The last test covers a button that
 * creates its parts before anything owns it.
 */
#include "kit/ui/button.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "kit/ui/text_metrics.h"

namespace button_test {
namespace {

using kit::Button;
using kit::Color;
using kit::ControlState;

class ButtonTest : public kit::testing::TestCase {};

TEST_F(ButtonTest, AStateWithoutItsOwnValuesFallsBackToNormal) {
    auto button = kit::make<Button>(kit::Rect(0, 0, 100, 40));
    const auto normalImage = kit::Image::named("home");
    const auto selectedImage = kit::Image::named("home－Selected");
    // Both pictures must load, or the image comparisons below could pass by matching null with
    // null.
    ASSERT_TRUE(normalImage && selectedImage);
    button->setTitle("normal", ControlState::Normal);
    button->setTitle("selected", ControlState::Selected);
    button->setTitleColor(Color::redColor(), ControlState::Normal);
    button->setTitleColor(Color::grayColor(), ControlState::Disabled);
    button->setImage(normalImage, ControlState::Normal);
    button->setImage(selectedImage, ControlState::Selected);

    struct Case {
        bool selected;
        bool enabled;
        bool highlighted;
        const char* title;
        Color color;
        std::shared_ptr<const kit::Image> image;
    };
    // Each property falls back by itself. Selected has a title and an image but no colour, so the
    // second row pairs its own title with Normal's red; Disabled has only a colour, so the third
    // row keeps the normal title and image.
    const Case cases[] = {
        {false, true, false, "normal", Color::redColor(), normalImage},
        {true, true, false, "selected", Color::redColor(), selectedImage},
        {false, false, false, "normal", Color::grayColor(), normalImage},
        {false, true, true, "normal", Color::redColor(), normalImage},
        // The platform's own rule: selected and highlighted together is its own
        // state, which falls back to Normal rather than to Selected.
        {true, true, true, "normal", Color::redColor(), normalImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.selected ? " selected" : "") + (c.enabled ? "" : " disabled") +
                     (c.highlighted ? " highlighted" : ""));
        // One button serves all the rows, so the three flags are set every time; otherwise a row
        // would inherit state from the one before.
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->currentTitleColor(), c.color);
        EXPECT_EQ(button->currentImage(), c.image);
        // What is shown follows the state.
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->titleLabel()->textColor, c.color);
        EXPECT_EQ(button->imageView()->image, c.image);
    }
}

TEST_F(ButtonTest, DefaultTitleColoursDependOnTheButtonType) {
    auto custom = Button::withType(kit::ButtonType::Custom);
    auto system = Button::withType(kit::ButtonType::System);
    EXPECT_EQ(custom->titleColorForState(ControlState::Normal), Color::whiteColor());
    EXPECT_EQ(system->titleColorForState(ControlState::Normal), (Color{0, 122.0 / 255, 1, 1}));
    // The system type dims its disabled title by default, so here Disabled does not simply fall
    // back to Normal's colour.
    EXPECT_NE(system->titleColorForState(ControlState::Disabled),
              system->titleColorForState(ControlState::Normal));
}

TEST_F(ButtonTest, ABackgroundImageFallsBackAndAMissingImageShowsNothing) {
    auto button = kit::make<Button>();
    button->setBackgroundImage(kit::Image::named("nav_back"), ControlState::Normal);
    button->setImage(kit::Image::named("no_such_picture"), ControlState::Normal);
    // No value was set for Selected, so the lookups below have to go through the fallback to
    // Normal.
    button->setSelected(true);
    ASSERT_TRUE(button->currentBackgroundImage());
    EXPECT_EQ(button->currentBackgroundImage()->name(), "nav_back");
    EXPECT_EQ(button->currentImage(), nullptr);
    // With no image to show, the dump leaves the key out altogether.
    EXPECT_FALSE(button->dump().contains("image"));
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideMovedByTheirInsets) {
    // "返回" at 16 pt is 32 pt wide and 20 pt high; nav_back is 12 × 20.
    auto button = kit::make<Button>(kit::Rect(0, 0, 100, 40));
    button->titleLabel()->setFont(kit::Font::systemFont(16));
    button->setTitle("返回", ControlState::Normal);
    button->setImage(kit::Image::named("nav_back"), ControlState::Normal);
    // Image and title are centred as one block: 12 + 32 = 44 wide, so it starts at (100 - 44) / 2
    // = 28 and the title follows at 28 + 12 = 40. Both are 20 high in a 40 high button, which
    // gives y = 10.
    EXPECT_EQ(button->imageView()->frame(), kit::Rect(28, 10, 12, 20));
    EXPECT_EQ(button->titleLabel()->frame(), kit::Rect(40, 10, 32, 20));

    button->contentHorizontalAlignment = kit::ContentHorizontalAlignment::Left;
    button->setImageEdgeInsets({0, -5, 0, 0});
    button->setTitleEdgeInsets({0, -5, 0, 0});
    // Left alignment starts the block at 0. The left inset of -5 then moves each part on its own:
    // the image to 0 - 5 = -5, the title to 12 - 5 = 7.
    EXPECT_EQ(button->imageView()->frame().x(), -5);
    EXPECT_EQ(button->titleLabel()->frame().x(), 7);
    // The insets move the parts without changing the fitting size, which stays 12 + 32 = 44.
    EXPECT_EQ(button->sizeThatFits({}), (kit::Size{44, 20}));
}

// The title is measured in the face it shows in, whether the face comes before
// or after the title: it takes its own width, centred, and is cut only where
// the button is narrower than it.
TEST_F(ButtonTest, TheTitleIsMeasuredInItsFaceWhicheverComesFirst) {
    struct Case {
        const char* title;
        kit::Font font;
        kit::Rect frame;
        // The title's width in its face, and where it starts.
        double width;
        double x;
    };
    // The start is half of what the title leaves free: (375 - 72) / 2 = 151.5 in the first row. In
    // the second, 38.5 is rounded up to 39 before centring, giving (60 - 39) / 2 = 10.5. The third
    // needs 6 × 16 = 96 but gets only the 80 available, so it starts at 0.
    const Case cases[] = {
        // Wider than in the default face (15 pt): 4 × 18.
        {"我要竞拍", kit::Font::named("Arial-BoldMT", 18), kit::Rect(0, 0, 375, 60), 72, 151.5},
        // Narrower: 5.5 + 3 × 11.
        {"+加关注", kit::Font::named("Arial-BoldMT", 11), kit::Rect(5, 70, 60, 18), 39, 10.5},
        // Wider than the button: cut to its width.
        {"查看账单明细", kit::Font::named("Arial-BoldMT", 16), kit::Rect(0, 0, 80, 44), 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Two buttons differ only in the order of the calls. Setting the font last must measure
        // the title again, or the label would keep the width of the default face.
        auto faceLast = kit::make<Button>(c.frame);
        faceLast->setTitle(std::string(c.title), ControlState::Normal);
        faceLast->titleLabel()->setFont(c.font);
        auto faceFirst = kit::make<Button>(c.frame);
        faceFirst->titleLabel()->setFont(c.font);
        faceFirst->setTitle(std::string(c.title), ControlState::Normal);

        const kit::Rect title = faceLast->titleLabel()->frame();
        EXPECT_EQ(title.width(), c.width);
        EXPECT_EQ(title.x(), c.x);
        EXPECT_EQ(title.height(), kit::lineHeight(c.font));
        // Comparing whole frames also covers the height and the vertical position.
        EXPECT_EQ(faceFirst->titleLabel()->frame(), title);
    }
}

TEST_F(ButtonTest, TheDumpShowsWhatTheUserSees) {
    auto button = kit::make<Button>();
    button->setTitle("确定", ControlState::Normal);
    button->setImage(kit::Image::named("check_ok"), ControlState::Normal);
    // Disabled and selected together have no values of their own, so the title and image in the
    // dump are Normal's, while both flags are still reported.
    button->setEnabled(false);
    button->setSelected(true);
    const kit::Json dump = button->dump();
    // The dump names the platform's class, not the C++ type.
    EXPECT_EQ(dump["class"], "UIButton");
    EXPECT_EQ(dump["title"], "确定");
    EXPECT_EQ(dump["image"], "check_ok");
    EXPECT_EQ(dump["enabled"], false);
    EXPECT_EQ(dump["selected"], true);
}

}  // namespace
}  // namespace button_test

namespace button_test {
namespace {

// A form button that sets itself up in its constructor, before anything owns it.
struct FormButton : kit::Button {
    // No shared pointer owns the button while its constructor runs, so a label created here cannot
    // yet be handed an owning pointer to its superview. The test below expects that link once make
    // has returned.
    explicit FormButton(const std::string& title) : Button(kit::Rect(0, 0, 100, 40)) {
        setTitle(title, kit::ControlState::Normal);
        titleLabel()->setFont(kit::Font::systemFont(15));
    }
};

TEST_F(ButtonTest, PartsMadeDuringConstructionJoinTheTreeOnceOwned) {
    auto button = kit::make<FormButton>("登录");
    // This has to hold before the dump is indexed, since the label is expected as the first
    // subview there.
    ASSERT_EQ(button->titleLabel()->superview(), button);
    EXPECT_EQ(button->dump()["subviews"][0]["text"], "登录");
}

}  // namespace
}  // namespace button_test

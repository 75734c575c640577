#include "kit/ui/button.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"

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
    EXPECT_NE(system->titleColorForState(ControlState::Disabled),
              system->titleColorForState(ControlState::Normal));
}

TEST_F(ButtonTest, ABackgroundImageFallsBackAndAMissingImageShowsNothing) {
    auto button = kit::make<Button>();
    button->setBackgroundImage(kit::Image::named("nav_back"), ControlState::Normal);
    button->setImage(kit::Image::named("no_such_picture"), ControlState::Normal);
    button->setSelected(true);
    ASSERT_TRUE(button->currentBackgroundImage());
    EXPECT_EQ(button->currentBackgroundImage()->name(), "nav_back");
    EXPECT_EQ(button->currentImage(), nullptr);
    EXPECT_FALSE(button->dump().contains("image"));
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideMovedByTheirInsets) {
    // "返回" at 16 pt is 32 pt wide and 20 pt high; nav_back is 12 × 20.
    auto button = kit::make<Button>(kit::Rect(0, 0, 100, 40));
    button->titleLabel()->font = kit::Font::systemFont(16);
    button->setTitle("返回", ControlState::Normal);
    button->setImage(kit::Image::named("nav_back"), ControlState::Normal);
    EXPECT_EQ(button->imageView()->frame(), kit::Rect(28, 10, 12, 20));
    EXPECT_EQ(button->titleLabel()->frame(), kit::Rect(40, 10, 32, 20));

    button->contentHorizontalAlignment = kit::ContentHorizontalAlignment::Left;
    button->setImageEdgeInsets({0, -5, 0, 0});
    button->setTitleEdgeInsets({0, -5, 0, 0});
    EXPECT_EQ(button->imageView()->frame().x(), -5);
    EXPECT_EQ(button->titleLabel()->frame().x(), 7);
    EXPECT_EQ(button->sizeThatFits({}), (kit::Size{44, 20}));
}

TEST_F(ButtonTest, TheDumpShowsWhatTheUserSees) {
    auto button = kit::make<Button>();
    button->setTitle("确定", ControlState::Normal);
    button->setImage(kit::Image::named("check_ok"), ControlState::Normal);
    button->setEnabled(false);
    button->setSelected(true);
    const kit::Json dump = button->dump();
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
    explicit FormButton(const std::string& title) : Button(kit::Rect(0, 0, 100, 40)) {
        setTitle(title, kit::ControlState::Normal);
        titleLabel()->font = kit::Font::systemFont(15);
    }
};

TEST_F(ButtonTest, PartsMadeDuringConstructionJoinTheTreeOnceOwned) {
    auto button = kit::make<FormButton>("登录");
    ASSERT_EQ(button->titleLabel()->superview(), button);
    EXPECT_EQ(button->dump()["subviews"][0]["text"], "登录");
}

}  // namespace
}  // namespace button_test

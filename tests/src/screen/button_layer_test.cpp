/*
 * Checks the colours ButtonLayer shows as its state changes, and the layout of AddBankCell. The
 * tests drive a button with simulated touches and enabling, then read its background: brand red at
 * rest, a second red while pressed or disabled. Steps within a test depend on their order, since
 * each starts from the state the previous one left.
 */
#include "screen/button_layer.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "screen/add_bank_cell.h"

namespace mw {
namespace button_layer_test {
namespace {

const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
// Expected both while a button is held down and while it is disabled.
const kit::Color kPressed = kit::Color::rgb(197, 30, 63);

class ButtonLayerTest : public kit::testing::TestCase {
  protected:
    void SetUp() override { kit::Application::shared().reset(); }
};

TEST_F(ButtonLayerTest, RoundedAndSquareButtonsStartBrandRed) {
    auto rounded = kit::make<ButtonLayer>(kit::Rect(12, 24, 351, 44), "登录");
    auto square = ButtonLayer::initWithNoCornerFrame(kit::Rect(0, 0, 80, 30), "立即投资");
    // Both ways of making a button must agree on colours and font; the corners, checked below, are
    // where they differ.
    for (const auto& button : {rounded, square}) {
        EXPECT_EQ(button->backgroundColor, kBrandRed);
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Normal), kit::Color::whiteColor());
        EXPECT_EQ(button->titleColorForState(kit::ControlState::Disabled), kit::Color::rgb(127, 127, 127));
        EXPECT_EQ(button->titleLabel()->font(), kit::Font::systemFont(15));
    }
    EXPECT_EQ(rounded->currentTitle(), "登录");
    EXPECT_EQ(rounded->layer.cornerRadius, 5);
    EXPECT_TRUE(rounded->layer.masksToBounds);
    EXPECT_EQ(square->layer.cornerRadius, 0);
    EXPECT_FALSE(square->layer.masksToBounds);
}

TEST_F(ButtonLayerTest, BackgroundFollowsPressingAndEnabling) {
    auto button = kit::make<ButtonLayer>(kit::Rect(12, 24, 351, 44), "登录");
    // Records the background as the tap handler sees it: "red" means the resting colour was
    // already back when the handler ran.
    std::vector<std::string> seen;
    button->addAction(
        [&](kit::Control& sender) { seen.push_back(sender.backgroundColor == kBrandRed ? "red" : "other"); },
        kit::ControlEvent::TouchUpInside);

    button->touchDown();
    EXPECT_EQ(button->backgroundColor, kPressed);
    button->touchUp(true);
    EXPECT_EQ(button->backgroundColor, kBrandRed);
    EXPECT_EQ(seen, (std::vector<std::string>{"red"}));  // its own handler ran first

    button->touchDown();  // pressed and dragged off before release
    button->touchDragExit();
    button->touchUp(false);
    EXPECT_EQ(button->backgroundColor, kBrandRed);

    button->setEnabled(false);
    EXPECT_EQ(button->backgroundColor, kPressed);
    EXPECT_EQ(button->currentTitleColor(), kit::Color::rgb(127, 127, 127));
    button->setEnabled(true);
    EXPECT_EQ(button->backgroundColor, kBrandRed);
    EXPECT_EQ(button->currentTitleColor(), kit::Color::whiteColor());

    // A colour changed later shows at the next state change.
    button->nomarlBackgroundColor = kit::Color::blackColor();
    EXPECT_EQ(button->backgroundColor, kBrandRed);
    // The button is already enabled here, yet the call still applies the colour, so a repeated
    // setEnabled works as a refresh.
    button->setEnabled(true);
    EXPECT_EQ(button->backgroundColor, kit::Color::blackColor());
}

TEST_F(ButtonLayerTest, AddBankCellLaysOutTitleAndInput) {
    auto cell = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, "cell");
    // Fatal checks, because the lines below dereference both.
    ASSERT_NE(cell->titleL, nullptr);
    ASSERT_NE(cell->writeText, nullptr);
    // The right edge is 15 + 100 = 115, and the input's frame below follows from it: x = 115 + 10
    // = 125, width = 375 - 155 = 220.
    EXPECT_EQ(cell->titleL->frame(), kit::Rect(15, 12, 100, 20));
    EXPECT_EQ(cell->titleL->font(), kit::Font::systemFont(14));
    EXPECT_EQ(cell->titleL->textColor, kit::Color::rgb(62, 62, 62));
    EXPECT_EQ(cell->titleL->superview(), cell->contentView());
    // At the title's right edge + 10, as wide as the screen less (that edge + 40).
    EXPECT_EQ(cell->writeText->frame(), kit::Rect(125, 0, 375 - 155, 44));
    EXPECT_EQ(cell->writeText->textAlignment, kit::TextAlignment::Right);
    EXPECT_EQ(cell->writeText->returnKeyType, kit::ReturnKeyType::Done);
    EXPECT_EQ(cell->writeText->superview(), cell->contentView());
}

}  // namespace
}  // namespace button_layer_test
}  // namespace mw

/*
 * Builds form rows of each style and checks which parts they hold, where those parts lie and how
 * their buttons behave. The style number given at creation decides the parts; setting the frame
 * then places them, so rows get a size before positions are read. Taps on the right-hand button
 * either switch a password field between hidden and readable or go to the row's delegate. The last
 * test covers ButtonBlock, which attaches a handler to a button.
 */
#include "screen/input_style_cell.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "screen/ui_button_block.h"

namespace mw {
namespace input_style_cell_test {
namespace {

// Keeps the buttons it is handed, so a test can check both the number of taps and which button was
// passed.
class CodeListener : public InputStyleCellDelegate {
  public:
    void onInputCellGetCodeClick(const std::shared_ptr<kit::Button>& button) override {
        taps.push_back(button);
    }
    std::vector<std::shared_ptr<kit::Button>> taps;
};

class InputStyleCellTest : public kit::testing::TestCase {
  protected:
    void SetUp() override { kit::Application::shared().reset(); }

    // A row as a 375-pt table lays it out.
    static std::shared_ptr<InputStyleCell> row(int style, std::optional<std::string> icon = std::nullopt) {
        // Without an icon the one-argument form is used, which leaves the icon styles with an
        // image view but no image.
        auto cell = icon ? InputStyleCell::initWithStyle(style, *icon) : InputStyleCell::initWithStyle(style);
        cell->setFrame(kit::Rect(0, 0, 375, 44));
        return cell;
    }
    static std::string imageName(const kit::Button& button) {
        // A button without an image gives "", so it can be compared in the same way as one with a
        // named image.
        const auto image = button.imageForState(kit::ControlState::Normal);
        return image ? image->name() : "";
    }
};

// What each style shows, left to right.
TEST_F(InputStyleCellTest, EachStyleShowsItsParts) {
    struct Case {
        int style;
        bool title, value, input, secure, icon;
        const char* buttonTitle;  // "" for a switch, nullptr without a button
        double head;              // side of the head image, 0 without
    };
    // Styles 9 and -1 are outside the known range and fall back to a row with just a title.
    const Case cases[] = {
        {0, true, true, false, false, false, nullptr, 0},
        {1, true, false, true, false, false, nullptr, 0},
        {2, true, false, true, true, false, "", 0},
        {3, true, false, true, false, false, "获取验证码", 0},
        {4, true, false, false, false, false, nullptr, 46},
        {5, true, false, false, false, false, nullptr, 65},
        {6, false, false, true, false, true, nullptr, 0},
        {7, false, false, true, true, true, "", 0},
        {8, false, false, true, false, true, "获取验证码", 0},
        {9, true, false, false, false, false, nullptr, 0},
        {-1, true, false, false, false, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // An icon name is passed for every style, which also shows that styles without an icon
        // ignore it.
        const auto cell = row(c.style, "a");
        EXPECT_EQ(cell->reuseIdentifier(), "InputStyleCell" + std::to_string(c.style));
        EXPECT_EQ(cell->cellStyle, c.style);
        EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
        // The title is made in every style, and in the row only where it shows.
        ASSERT_NE(cell->lblLeft(), nullptr);
        // Compares two truth values: the label has to be in the content view exactly when the case
        // expects a title.
        EXPECT_EQ(cell->lblLeft()->superview() == cell->contentView(), c.title);
        EXPECT_EQ(cell->lblRight() != nullptr, c.value);
        EXPECT_EQ(cell->txtInput() != nullptr, c.input);
        if (cell->txtInput()) {
            EXPECT_EQ(cell->txtInput()->secureTextEntry, c.secure);
        }
        EXPECT_EQ(cell->iconImageV != nullptr, c.icon);
        EXPECT_EQ(cell->verticalLineL != nullptr, c.icon);
        ASSERT_EQ(cell->btnRight() != nullptr, c.buttonTitle != nullptr);
        if (cell->btnRight()) {
            // The assertion above ties the button to a non-null buttonTitle, so the comparison
            // never sees a null pointer.
            EXPECT_EQ(cell->btnRight()->currentTitle(), c.buttonTitle);
            // The secure column also picks the image, because the styles with a hidden field are
            // the ones whose button is the switch.
            EXPECT_EQ(imageName(*cell->btnRight()), c.secure ? "img_pwd_hidden" : "");
        }
        ASSERT_EQ(cell->imgHead() != nullptr, c.head > 0);
        if (cell->imgHead()) {
            EXPECT_EQ(cell->imgHead()->frame().size, (kit::Size{c.head, c.head}));
            EXPECT_EQ(cell->imgHead()->layer.cornerRadius, 5);
            EXPECT_TRUE(cell->imgHead()->layer.masksToBounds);
        }
        EXPECT_EQ(cell->lblAccount() != nullptr, c.style == 5);
    }
}

TEST_F(InputStyleCellTest, PartsArePlacedFromBothEdges) {
    const auto code = row(InputStyleCell::kIconCode, "a");
    EXPECT_EQ(code->iconImageV->frame(), kit::Rect(15, 2, 40, 40));
    EXPECT_EQ(code->verticalLineL->frame().x(), 65);
    EXPECT_EQ(code->verticalLineL->frame().width(), 1);
    EXPECT_EQ(code->verticalLineL->center().y, code->iconImageV->center().y);
    // The button ends 13 pt before the right edge, so it starts at 282. The field runs from 76,
    // which is the divider's end at 66 plus 10, to 272, which makes it 196 wide.
    EXPECT_EQ(code->btnRight()->frame(), kit::Rect(375 - 13 - 80, 4, 80, 36));
    // From 10 pt after the divider to 10 pt before the button.
    EXPECT_EQ(code->txtInput()->frame(), kit::Rect(76, 4, 282 - 10 - 76, 36));
    EXPECT_EQ(code->iconImageV->image->name(), "a");

    const auto password = row(InputStyleCell::kTitlePassword);
    EXPECT_EQ(password->lblLeft()->frame().x(), 15);
    EXPECT_EQ(password->lblLeft()->frame().width(), 68);
    EXPECT_EQ(password->btnRight()->frame(), kit::Rect(375 - 13 - 40, 2, 40, 40));
    // The title ends at 15 + 68 = 83 and the field starts 10 pt later at 93. It stops 10 pt before
    // the switch at 322, so it is 219 wide.
    EXPECT_EQ(password->txtInput()->frame(), kit::Rect(93, 4, 322 - 10 - 93, 36));

    const auto input = row(InputStyleCell::kTitleInput);
    // With no button the field reaches to 13 pt from the right edge: 375 - 13 - 93 = 269 wide.
    EXPECT_EQ(input->txtInput()->frame(), kit::Rect(93, 4, 375 - 13 - 93, 36));
    const auto value = row(InputStyleCell::kTitleValue);
    EXPECT_EQ(value->lblRight()->frame().x(), 93);
    EXPECT_EQ(value->lblRight()->frame().maxX(), 375 - 13);
    EXPECT_EQ(value->lblRight()->textAlignment, kit::TextAlignment::Right);

    const auto head = row(InputStyleCell::kTitleHead);
    // The image is 46 high in a row of 44, so centring it gives y = (44 - 46) / 2 = -1, and it
    // sticks out 1 pt at top and bottom.
    EXPECT_EQ(head->imgHead()->frame(), kit::Rect(375 - 13 - 46, -1, 46, 46));

    // The large head is centred, 10 pt above the row's middle, the name under it.
    const auto large = InputStyleCell::initWithStyle(InputStyleCell::kLargeHead);
    large->setFrame(kit::Rect(0, 0, 375, 130));
    // Centred across, x is (375 - 65) / 2 = 155. Centred down the row y would be 32.5, and 10 pt
    // higher makes it 22.5. The image ends at 87.5, and the name follows 10 pt below at 97.5.
    EXPECT_EQ(large->imgHead()->frame(), kit::Rect(155, 22.5, 65, 65));
    EXPECT_EQ(large->lblAccount()->frame().y(), 97.5);
    EXPECT_EQ(large->lblAccount()->center().x, 187.5);
    EXPECT_EQ(large->lblAccount()->textAlignment, kit::TextAlignment::Center);
}

TEST_F(InputStyleCellTest, IconRowsWithoutAnImageNameShowNoIcon) {
    for (int style : {6, 7, 8}) {
        const auto cell = row(style);
        ASSERT_NE(cell->iconImageV, nullptr) << style;
        EXPECT_EQ(cell->iconImageV->image, nullptr) << style;
    }
}

TEST_F(InputStyleCellTest, TheSwitchShowsAndHidesThePasswordWhileEditingGoesOn) {
    for (int style : {InputStyleCell::kTitlePassword, InputStyleCell::kIconPassword}) {
        SCOPED_TRACE(style);
        const auto cell = row(style, "aa");
        kit::testing::Driver driver(cell);
        const auto& field = cell->txtInput();
        const auto& toggle = cell->btnRight();
        // Set to true on purpose: if the switch left it on, resuming the edit could wipe the typed
        // password. The checks after the first tap expect it to be off and the text intact.
        field->clearsOnBeginEditing = true;
        ASSERT_TRUE(driver.type(field, "abc123"));
        ASSERT_TRUE(field->isEditing());

        ASSERT_TRUE(driver.tap(toggle));
        EXPECT_FALSE(field->secureTextEntry);
        EXPECT_EQ(field->keyboardType, kit::KeyboardType::ASCIICapable);
        EXPECT_EQ(imageName(*toggle), "img_pwd_displayed");
        // The field has to keep the focus through the change, or the user would lose the keyboard
        // in the middle of typing.
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_FALSE(field->clearsOnBeginEditing);
        EXPECT_EQ(field->text(), "abc123");

        ASSERT_TRUE(driver.tap(toggle));
        EXPECT_TRUE(field->secureTextEntry);
        EXPECT_EQ(imageName(*toggle), "img_pwd_hidden");
        // Typing goes on where it was.
        ASSERT_TRUE(driver.type(field, "d"));
        EXPECT_EQ(field->text(), "abc123d");
        // Gives up the focus so that the next style starts with no field being edited.
        field->resignFirstResponder();
    }
}

TEST_F(InputStyleCellTest, GetCodeTapReachesTheDelegateOnly) {
    const auto cell = row(InputStyleCell::kIconCode, "a");
    kit::testing::Driver driver(cell);
    // Without a delegate the tap does nothing, and the row counts nothing down.
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    EXPECT_EQ(cell->btnRight()->currentTitle(), "获取验证码");
    EXPECT_TRUE(cell->btnRight()->userInteractionEnabled);

    auto listener = std::make_shared<CodeListener>();
    // The row does not own its delegate, so the listener must be held by the test for as long as
    // taps should arrive.
    cell->delegate = listener;
    ASSERT_TRUE(driver.tapButton("获取验证码"));
    ASSERT_EQ(listener->taps.size(), 1u);
    EXPECT_EQ(listener->taps[0], cell->btnRight());

    // A delegate that went away is not reached.
    listener.reset();
    // The tap itself still succeeds because the button is there; only the report has nowhere to
    // go.
    EXPECT_TRUE(driver.tapButton("获取验证码"));
}

TEST_F(InputStyleCellTest, TheGetCodeBlockDoesNotKeepTheRowAlive) {
    std::weak_ptr<InputStyleCell> weak;
    std::shared_ptr<kit::Button> button;
    {
        const auto cell = row(InputStyleCell::kTitleCode);
        weak = cell;
        // Keeps the button alive past its row, so the handler attached to it can still be run once
        // the row is destroyed.
        button = cell->btnRight();
    }
    // Fails if the button's handler held a strong pointer to the row, since the button would then
    // keep its own row alive.
    EXPECT_TRUE(weak.expired());
    button->tap();  // the row is gone: nothing to tell
}

TEST(ButtonBlock, ASecondHandlerReplacesTheFirstAndGetsTheTag) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    // The handler is given the tag of the button it is attached to, hence "second 7" below.
    button->tag = 7;
    std::vector<std::string> runs;
    ButtonBlock::addActionHandler(*button, [&](int tag) { runs.push_back("first " + std::to_string(tag)); });
    ButtonBlock::addActionHandler(*button, [&](int tag) { runs.push_back("second " + std::to_string(tag)); });
    button->tap();
    EXPECT_EQ(runs, (std::vector<std::string>{"second 7"}));

    // A new button at the old one's place starts without a block.
    button.reset();
    // The allocator may reuse the freed address, so a handler filed under the old button's address
    // could run for this one. The first tap comes before any handler is added and must leave no
    // entry in runs.
    auto other = kit::Button::withType(kit::ButtonType::Custom);
    other->tap();
    ButtonBlock::addActionHandler(*other, [&](int) { runs.push_back("other"); });
    other->tap();
    EXPECT_EQ(runs, (std::vector<std::string>{"second 7", "other"}));
}

}  // namespace
}  // namespace input_style_cell_test
}  // namespace mw

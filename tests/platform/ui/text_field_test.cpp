#include "kit/ui/text_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/foundation/text.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/keyboard.h"

namespace text_field_test {
namespace {

using kit::Range;
using kit::TextField;

// A delegate with the filters screens write: a length limit (in UTF-16 units,
// as the platform counts) and a veto switch for each question.
struct Filter : kit::TextFieldDelegate {
    bool shouldChangeCharactersInRange(TextField& field, Range range,
                                       const std::string& replacement) override {
        ranges.push_back(range);
        replacements.push_back(replacement);
        if (rejectAll) return false;
        return kit::text::length16(kit::replacingCharacters(field.text(), range, replacement)) <= maxLength;
    }
    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return true;
    }
    bool textFieldShouldClear(TextField&) override { return allowClear; }

    std::size_t maxLength = 100;
    bool rejectAll = false;
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowClear = true;
    std::vector<Range> ranges;
    std::vector<std::string> replacements;
    std::vector<std::string> calls;
};

class TextFieldTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        field->delegate = filter;
        other->delegate = filter;
    }
    std::vector<std::string> keyboardNotes() const {
        std::vector<std::string> names;
        for (const auto& name : kit::NotificationCenter::defaultCenter().postedNames()) {
            if (name.find("Keyboard") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    std::shared_ptr<Filter> filter = std::make_shared<Filter>();
    std::shared_ptr<TextField> field = kit::make<TextField>(kit::Rect(0, 0, 200, 44));
    std::shared_ptr<TextField> other = kit::make<TextField>(kit::Rect(0, 50, 200, 44));
};

TEST_F(TextFieldTest, TheFilterSeesUtf16RangesAndARejectedChangeLeavesTheText) {
    int changedEvents = 0;
    field->addAction([&](kit::Control&) { ++changedEvents; }, kit::ControlEvent::EditingChanged);

    ASSERT_TRUE(field->typeText("中文"));
    ASSERT_TRUE(field->insertText("😀"));
    ASSERT_TRUE(field->typeText("a"));
    EXPECT_EQ(field->text(), "中文😀a");
    EXPECT_EQ(filter->ranges, (std::vector<Range>{{0, 0}, {1, 0}, {2, 0}, {4, 0}}));

    // Deleting the emoji-free tail, then the emoji: two units at once.
    ASSERT_TRUE(field->deleteBackward());
    ASSERT_TRUE(field->deleteBackward());
    EXPECT_EQ(filter->ranges.back(), (Range{2, 2}));
    EXPECT_EQ(field->text(), "中文");
    EXPECT_EQ(changedEvents, 6);

    filter->rejectAll = true;
    EXPECT_FALSE(field->typeText("x"));
    EXPECT_FALSE(field->deleteBackward());
    EXPECT_EQ(field->text(), "中文");
    EXPECT_EQ(changedEvents, 6);
}

TEST_F(TextFieldTest, ALengthLimitStopsTypingAtTheLimit) {
    filter->maxLength = 4;
    field->typeText("123456");
    EXPECT_EQ(field->text(), "1234");
    // A replacement of a range is offered as one change.
    EXPECT_TRUE(field->replaceCharactersInRange({1, 2}, "ab"));
    EXPECT_EQ(field->text(), "1ab4");
    EXPECT_FALSE(field->replaceCharactersInRange({0, 0}, "x"));
}

TEST_F(TextFieldTest, AcceptedChangesPostTheTextDidChangeNotification) {
    field->typeText("ab");
    filter->rejectAll = true;
    field->typeText("c");
    int changes = 0;
    for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
        if (note.name != kit::kTextFieldTextDidChangeNotification) continue;
        ++changes;
        EXPECT_EQ(std::any_cast<std::weak_ptr<TextField>>(note.object).lock(), field);
    }
    EXPECT_EQ(changes, 2);
    // Text set from code asks nobody and posts nothing.
    field->setText("free");
    EXPECT_EQ(filter->ranges.size(), 3u);
    EXPECT_EQ(changes, 2);
}

TEST_F(TextFieldTest, KeyboardNotificationsFollowTheFocus) {
    EXPECT_FALSE(kit::Keyboard::isVisible());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(keyboardNotes(),
              (std::vector<std::string>{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));
    const auto& show = kit::NotificationCenter::defaultCenter().posted().back();
    EXPECT_EQ(kit::Keyboard::endFrame(show), kit::Rect(0, 667 - 216, 375, 216));
    EXPECT_TRUE(kit::Keyboard::isVisible());

    // Moving between fields shows the keyboard again and never hides it.
    kit::NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(keyboardNotes(),
              (std::vector<std::string>{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));

    kit::NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(other->resignFirstResponder());
    EXPECT_EQ(keyboardNotes(),
              (std::vector<std::string>{"UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification"}));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(filter->calls, (std::vector<std::string>{"didBegin", "didEnd", "didBegin", "didEnd"}));
}

TEST_F(TextFieldTest, TheDelegateCanRefuseTheFocusUnlessEndEditingForces) {
    filter->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->typeText("a"));
    EXPECT_TRUE(keyboardNotes().empty());

    filter->allowBegin = true;
    auto page = kit::make<kit::View>(kit::Rect(0, 0, 320, 480));
    page->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    filter->allowEnd = false;
    EXPECT_FALSE(page->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(page->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(keyboardNotes().back(), "UIKeyboardDidHideNotification");

    // A disabled field cannot take the focus, and disabling one drops it.
    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST_F(TextFieldTest, ReturnAndClearAskTheDelegate) {
    ASSERT_TRUE(field->typeText("abc"));
    filter->allowClear = false;
    EXPECT_FALSE(field->clearButtonTapped());
    EXPECT_EQ(field->text(), "abc");
    filter->allowClear = true;
    EXPECT_TRUE(field->clearButtonTapped());
    EXPECT_EQ(field->text(), "");

    // Return keeps the focus unless something listens to EditingDidEndOnExit.
    EXPECT_TRUE(field->pressReturn());
    EXPECT_TRUE(field->isFirstResponder());
    int exits = 0;
    field->addAction([&](kit::Control&) { ++exits; }, kit::ControlEvent::EditingDidEndOnExit);
    EXPECT_TRUE(field->pressReturn());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, TheDumpMasksSecureText) {
    field->secureTextEntry = true;
    field->placeholder = "请输入密码";
    field->setText("pw中");
    const kit::Json dump = field->dump();
    EXPECT_EQ(dump["text"], "\u2022\u2022\u2022");
    EXPECT_EQ(dump["placeholder"], "请输入密码");
    EXPECT_EQ(dump["secure"], true);

    // A text of forty thousand characters, half of them outside the basic
    // plane, masks in one pass (bench/screen_work.cpp times it): a dump goes
    // out with every change.
    std::string pasted;
    for (int i = 0; i < 20000; ++i) pasted += "a😀";
    filter->maxLength = std::numeric_limits<std::size_t>::max();
    other->secureTextEntry = true;
    auto root = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
    root->addSubview(other);
    ASSERT_TRUE(kit::testing::Driver(root).paste(other, pasted));
    const std::string masked = other->dump()["text"].get<std::string>();
    EXPECT_EQ(kit::text::toUtf32(masked), std::u32string(40000, U'\u2022'));
}

// A password is edited where it lies: a key, a paste, a backspace or an edit
// in the middle changes its one buffer, and only a text that outgrows the
// buffer moves, to a larger one (the old one wiped). A field that made a new
// text for every key would leave a copy of the password behind at each one.
TEST_F(TextFieldTest, ASecureFieldEditsItsPasswordInOneBuffer) {
    field->secureTextEntry = true;
    auto root = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
    root->addSubview(field);
    kit::testing::Driver keyboard(root);
    const char* buffer = field->text().data();
    std::size_t capacity = field->text().capacity();
    int moves = 0;
    const auto edited = [&](const std::string& step) {
        SCOPED_TRACE(step);
        if (field->text().data() != buffer) {
            ++moves;
            EXPECT_GT(field->text().capacity(), capacity);
        }
        buffer = field->text().data();
        capacity = field->text().capacity();
    };
    // Sixty bytes a key at a time, past the few a text keeps without a
    // buffer of its own, and characters of one to four bytes.
    for (const char32_t key :
         std::u32string_view(U"correct horse 电池 staple 😀 and a much longer tail of keys")) {
        ASSERT_TRUE(keyboard.type(field, kit::text::fromUtf32(std::u32string(1, key))));
        edited("typed");
    }
    ASSERT_TRUE(keyboard.paste(field, " pasted"));
    edited("pasted");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(keyboard.deleteBackward(field));
        edited("backspace");
    }
    // A keyboard has no way to a range: the edit a selection's replacement makes.
    ASSERT_TRUE(field->replaceCharactersInRange(Range{8, 5}, "mule"));
    edited("replaced in the middle");
    EXPECT_EQ(field->text(), "correct mule 电池 staple 😀 and a much longer tail of keys p");
    // A buffer that doubles as it grows moves a few times over sixty bytes.
    EXPECT_LE(moves, 3);
}

// The dump says where the text goes: inside the field's own side views as
// they show, never another subview (a button laid over the whole field, as
// two login screens lay one), which would leave no room for the text.
TEST_F(TextFieldTest, TheDumpPlacesTheTextBetweenItsOwnShownSideViewsOnly) {
    const auto insets = [this] { return field->dump().value("sideInsets", kit::Json()); };
    field->addSubview(kit::make<kit::View>(kit::Rect(0, 0, 200, 44)));
    EXPECT_TRUE(insets().is_null());

    field->setLeftView(kit::make<kit::View>(kit::Rect(0, 0, 30, 20)));
    EXPECT_TRUE(insets().is_null()) << "a left view never shown";
    field->setLeftViewMode(kit::TextFieldViewMode::Always);
    EXPECT_EQ(insets(), kit::Json::array({30, 0}));

    field->setRightView(kit::make<kit::View>(kit::Rect(0, 0, 24, 24)));
    field->setRightViewMode(kit::TextFieldViewMode::WhileEditing);
    EXPECT_EQ(insets(), kit::Json::array({30, 0}));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(insets(), kit::Json::array({30, 24}));
    field->setLeftViewMode(kit::TextFieldViewMode::UnlessEditing);
    EXPECT_EQ(insets(), kit::Json::array({0, 24}));
}

TEST_F(TextFieldTest, TappingTheFieldGivesItTheFocus) {
    field->tap();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
}

}  // namespace
}  // namespace text_field_test

/*
 * Drives a text view inside a small form through the test driver and checks three results: the
 * text, the calls its delegate gets and the keyboard notifications posted. Typed, pasted and
 * deleted input goes to the form's filter, which notes the range and accepts or refuses it; an
 * accepted change comes back as a report carrying the new text. The form logs the editing calls in
 * order, so comparing one list proves both what happened and when. Keyboard notifications pile up
 * in the shared notification center, so several tests clear its log just before the step they
 * measure.
 */
#include "kit/ui/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/foundation/text.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/text_field.h"
#include "kit/ui/view_controller.h"

namespace kit {
namespace text_view_test {
namespace {

// A message form: a subject field and a text view for the message, whose
// filter takes a backspace always, ends editing on the return key, and
// otherwise accepts a change only while the text is below the limit.
class MessageForm : public ViewController, public TextViewDelegate {
  public:
    // Compared with the UTF-16 length of the text before a change, so it does not cap the result:
    // at 9 units a paste of 6 is accepted and leaves 15.
    static constexpr std::size_t kLimit = 10;

    void viewDidLoad() override {
        titleField = make<TextField>(Rect(10, 80, 300, 30));
        view()->addSubview(titleField);
        contentView = make<TextView>(Rect(10, 120, 300, 120));
        contentView->placeholder = "请输入内容";
        contentView->setDelegate(sharedAs<MessageForm>());
        view()->addSubview(contentView);
    }

    bool textViewShouldBeginEditing(TextView&) override {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void textViewDidBeginEditing(TextView&) override { log.push_back("didBegin"); }
    bool textViewShouldEndEditing(TextView&) override {
        log.push_back("shouldEnd");
        return allowEnd;
    }
    void textViewDidEndEditing(TextView&) override { log.push_back("didEnd"); }
    // The order of the checks decides the outcome. The proposed range is noted first, even if it
    // is then refused. A change that replaces exactly one unit passes next, so a backspace still
    // works at 15 units, above the limit; a plain insertion has length 0 and goes on to the checks
    // below.
    bool shouldChangeTextInRange(TextView& textView, Range range, const std::string& replacement) override {
        ranges.push_back(range);
        if (range.length == 1) return true;
        // Resigning here ends editing before the answer is given, and false keeps the line break
        // out of the text. Only a replacement that is exactly one line break matches; a longer
        // paste containing one is judged by the limit.
        if (replacement == "\n") {
            textView.resignFirstResponder();
            return false;
        }
        return text::length16(textView.text()) < kLimit;
    }
    void textViewDidChange(TextView& textView) override { log.push_back("changed:" + textView.text()); }

    std::shared_ptr<TextField> titleField;
    std::shared_ptr<TextView> contentView;
    std::vector<std::string> log;
    std::vector<Range> ranges;
    bool allowBegin = true;
    bool allowEnd = true;
};

class TextViewTest : public testing::TestCase {
  protected:
    void SetUp() override { ASSERT_TRUE(form->view()); }

    // Keeps posting order and repeats, so a comparison also catches a notification sent twice or
    // out of turn.
    std::vector<std::string> keyboardNotes() const {
        std::vector<std::string> names;
        for (const auto& name : NotificationCenter::defaultCenter().postedNames()) {
            if (name.find("Keyboard") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    // Must stay above driver: members are initialized in order, and driver's initializer asks form
    // for its view. That first request also runs viewDidLoad, which creates the two inputs the
    // tests reach through form.
    std::shared_ptr<MessageForm> form = make<MessageForm>();
    testing::Driver driver{form->view()};
};

using Log = std::vector<std::string>;
const Log kShown{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"};
const Log kHidden{"UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification"};

TEST_F(TextViewTest, TheFilterLimitsTypingAndPastingAndAlwaysTakesABackspace) {
    auto content = form->contentView;
    // Keys 1 to 10 meet lengths 0 to 9 and go in; the eleventh meets 10 and is refused. Typing
    // still reports true because part of it was taken, while the single x afterwards reports
    // false.
    EXPECT_TRUE(driver.type(content, "123456789012"));
    EXPECT_EQ(content->text(), "1234567890");
    EXPECT_FALSE(driver.type(content, "x"));

    ASSERT_TRUE(driver.deleteBackward(content));
    EXPECT_EQ(content->text(), "123456789");
    // The limit looks at the text before the change: a paste below it goes in whole.
    ASSERT_TRUE(driver.paste(content, "abcdef"));
    EXPECT_EQ(content->text(), "123456789abcdef");
    EXPECT_FALSE(driver.paste(content, "g"));
    // The refused paste is on record too: the text stayed at 15 units, so the insertion point was
    // 15 with nothing to replace.
    EXPECT_EQ(form->ranges.back(), (Range{15, 0}));
    ASSERT_TRUE(driver.deleteBackward(content));
    EXPECT_EQ(content->text(), "123456789abcde");
    EXPECT_EQ(form->ranges.back(), (Range{14, 1}));
}

TEST_F(TextViewTest, RangesCountUtf16Units) {
    auto content = form->contentView;
    ASSERT_TRUE(driver.type(content, "中😀a"));
    ASSERT_TRUE(driver.deleteBackward(content));
    // The emoji is two units: its backspace is not a one-character change for the filter.
    ASSERT_TRUE(driver.deleteBackward(content));
    // The three insertions start at 0, 1 and 3, since the emoji fills units 1 and 2. The first
    // backspace removes the unit at 3, the second both emoji units from 1; that length of 2 misses
    // the backspace rule and passes only because 3 units is below the limit.
    EXPECT_EQ(form->ranges, (std::vector<Range>{{0, 0}, {1, 0}, {3, 0}, {3, 1}, {1, 2}}));
    EXPECT_EQ(content->text(), "中");
}

TEST_F(TextViewTest, TheReturnKeyEndsEditingAndIsNotInserted) {
    auto content = form->contentView;
    NotificationCenter::defaultCenter().clearLog();
    EXPECT_TRUE(driver.type(content, "ab\ncd"));
    EXPECT_EQ(content->text(), "ab");
    EXPECT_FALSE(content->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    // With the keyboard gone the rest of the typing never happens.
    EXPECT_EQ(form->log, (Log{"shouldBegin", "didBegin", "changed:a", "changed:ab", "shouldEnd", "didEnd"}));
    // One appearance followed by one disappearance, with nothing between or after them.
    Log both = kShown;
    both.insert(both.end(), kHidden.begin(), kHidden.end());
    EXPECT_EQ(keyboardNotes(), both);
}

TEST_F(TextViewTest, BeginChangeAndEndAreReportedInOrder) {
    auto content = form->contentView;
    form->allowBegin = false;
    EXPECT_FALSE(driver.type(content, "a"));
    EXPECT_FALSE(content->isFirstResponder());
    // The refusal comes before any focus, so neither a begin report nor a change follows.
    EXPECT_EQ(form->log, (Log{"shouldBegin"}));
    EXPECT_TRUE(keyboardNotes().empty());

    form->allowBegin = true;
    form->log.clear();
    ASSERT_TRUE(driver.type(content, "ab"));
    EXPECT_TRUE(content->isEditing());
    EXPECT_TRUE(Keyboard::isVisible());
    form->allowEnd = false;
    EXPECT_FALSE(content->resignFirstResponder());
    EXPECT_TRUE(content->isFirstResponder());
    // A text set from code is reported to nobody.
    content->setText("code");
    // A tap on the background ends editing without asking.
    EXPECT_TRUE(form->view()->endEditing(true));
    // shouldEnd occurs once, from the refused resign above. The forced end adds didEnd alone, even
    // with allowEnd still false, and the text set from code leaves no changed:code entry.
    EXPECT_EQ(form->log, (Log{"shouldBegin", "didBegin", "changed:a", "changed:ab", "shouldEnd", "didEnd"}));
    EXPECT_FALSE(content->isEditing());
}

TEST_F(TextViewTest, TheKeyboardStaysUpWhileTheFocusMovesBetweenTextInputs) {
    ASSERT_TRUE(driver.type(form->titleField, "主题"));
    NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(driver.type(form->contentView, "正文"));
    EXPECT_FALSE(form->titleField->isEditing());
    // Moving between inputs posts the show pair again but no hide pair, so a listener has to cope
    // with a repeated show.
    EXPECT_EQ(keyboardNotes(), kShown);

    NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(driver.type(form->titleField, "!"));
    EXPECT_EQ(keyboardNotes(), kShown);
    // The form sets no delegate on the subject field, so the last entry is the message view giving
    // up its focus to that field.
    EXPECT_EQ(form->log.back(), "didEnd");

    NotificationCenter::defaultCenter().clearLog();
    EXPECT_TRUE(form->view()->endEditing(true));
    EXPECT_EQ(keyboardNotes(), kHidden);
}

TEST_F(TextViewTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    auto content = form->contentView;
    // Reads a fresh dump at each call. The dash stands for a missing key, which keeps a hidden
    // placeholder apart from one that is present but empty.
    auto shown = [&] {
        const Json dump = content->dump();
        return dump.contains("placeholder") ? dump["placeholder"].get<std::string>() : std::string("-");
    };
    EXPECT_EQ(shown(), "请输入内容");
    ASSERT_TRUE(content->becomeFirstResponder());
    EXPECT_EQ(shown(), "请输入内容");  // focus alone does not hide it
    ASSERT_TRUE(driver.type(content, "a"));
    EXPECT_EQ(shown(), "-");
    EXPECT_EQ(content->dump()["text"], "a");
    ASSERT_TRUE(driver.deleteBackward(content));
    EXPECT_EQ(shown(), "请输入内容");
    content->setText("from code");
    EXPECT_FALSE(content->isShowingPlaceholder());
    content->setText("");
    EXPECT_TRUE(content->isShowingPlaceholder());
}

// A finger's tap, then the keyboard's keys, which go to whatever took the focus.
TEST_F(TextViewTest, ATapGivesAnEditableSelectableTextViewTheKeyboard) {
    // The three flags are set before the tap; focused and log are what must come of it. allowBegin
    // is the delegate's answer, the other two belong to the text view.
    struct Case {
        const char* name;
        bool editable;
        bool selectable;
        bool allowBegin;
        bool focused;
        Log log;
    };
    const Case cases[] = {
        {"editable", true, true, true, true, {"shouldBegin", "didBegin", "changed:你", "changed:你好"}},
        {"read-only", false, true, true, false, {}},
        {"not selectable", true, false, true, false, {}},
        {"refused by the delegate", true, true, false, false, {"shouldBegin"}},
    };
    // The cases share one form, so each pass first undoes the one before. The deleting has to come
    // before the new flags: after the first case its two characters are still there, and a
    // read-only view would refuse the backspaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the case before typed is deleted as a user would.
        while (!form->contentView->text().empty()) {
            ASSERT_TRUE(driver.deleteBackward(form->contentView)) << driver.lastRefusal();
        }
        form->view()->endEditing(true);
        form->contentView->editable = c.editable;
        form->contentView->selectable = c.selectable;
        form->allowBegin = c.allowBegin;
        // Cleared last, because the deletions and the end of editing above write entries of their
        // own.
        form->log.clear();
        NotificationCenter::defaultCenter().clearLog();

        // Only a text view that can take the focus keeps the tap; under the
        // others nothing takes it.
        EXPECT_EQ(driver.tap(form->contentView), c.editable && c.selectable) << driver.lastRefusal();
        // A kept tap is not yet focus: in the refused case the tap succeeds and the delegate then
        // says no.
        EXPECT_EQ(form->contentView->isFirstResponder(), c.focused);
        EXPECT_EQ(Keyboard::isVisible(), c.focused);
        EXPECT_EQ(keyboardNotes(), c.focused ? kShown : Log{});
        // Without a focused text view the cast gives null and nothing is typed, so the unfocused
        // cases end with an empty text.
        if (auto focus = std::dynamic_pointer_cast<TextView>(View::currentFirstResponder())) {
            EXPECT_TRUE(focus->typeText("你好"));
        }
        EXPECT_EQ(form->contentView->text(), c.focused ? "你好" : "");
        EXPECT_EQ(form->log, c.log);
    }

    // From the subject field the focus moves on a tap and the keyboard stays up.
    form->view()->endEditing(true);
    form->contentView->editable = true;
    form->contentView->selectable = true;
    // The last case left this false, and the tap on the message view below would be refused.
    form->allowBegin = true;
    ASSERT_TRUE(driver.tap(form->titleField));
    NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(driver.tap(form->contentView));
    EXPECT_TRUE(form->contentView->isEditing());
    EXPECT_FALSE(form->titleField->isEditing());
    EXPECT_EQ(keyboardNotes(), kShown);
}

TEST_F(TextViewTest, AReadOnlyTextViewRefusesTyping) {
    auto content = form->contentView;
    content->setText("产品特点");
    content->editable = false;
    EXPECT_FALSE(driver.type(content, "a"));
    EXPECT_FALSE(driver.paste(content, "abc"));
    EXPECT_FALSE(driver.deleteBackward(content));
    EXPECT_FALSE(content->becomeFirstResponder());
    EXPECT_EQ(content->text(), "产品特点");
    // Not even shouldBegin is logged: a read-only view turns input away before its delegate is
    // asked.
    EXPECT_TRUE(form->log.empty());
    EXPECT_TRUE(keyboardNotes().empty());
    EXPECT_EQ(content->dump()["editable"], false);

    // An editable one that takes no touches is out of the user's reach too.
    content->editable = true;
    content->userInteractionEnabled = false;
    EXPECT_FALSE(driver.type(content, "a"));
    EXPECT_EQ(content->text(), "产品特点");
}

}  // namespace
}  // namespace text_view_test
}  // namespace kit

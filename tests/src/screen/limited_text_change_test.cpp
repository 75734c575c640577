/*
 * Checks the rule a text view's delegate applies before a change: whether the typed, pasted or
 * deleted text may go in. The length tested is that of the text before the change, so the result
 * may run past the limit. The return key is handled apart from the limit and also ends editing.
 */
#include "screen/limited_text_change.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/testing/environment.h"
#include "kit/ui/text_view.h"

namespace mw {
namespace limited_text_change_test {
namespace {

class LimitedTextChangeTest : public kit::testing::TestCase {};

// UTF-16 units are counted, so a character beyond the basic plane counts two.
TEST_F(LimitedTextChangeTest, TakesChangesWhileTheTextIsShorterThanTheLimit) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // two units
    struct Case {
        const char* name;
        std::string before;
        kit::Range range;
        std::string replacement;
        bool accepted;
    };
    // 69 units still take a five-unit paste and end at 74. From 70 units on, the changes accepted
    // are those whose range covers exactly one unit, so a single backspace works but deleting two
    // units at once is refused. The 68 letters and one emoji make 70 units, though just 69
    // characters.
    const Case cases[] = {
        {"empty", "", {0, 0}, "a", true},
        {"69 units", std::string(69, 'a'), {69, 0}, "b", true},
        {"69 units, a paste", std::string(69, 'a'), {69, 0}, "bcdef", true},
        {"70 units", std::string(70, 'a'), {70, 0}, "b", false},
        {"70 units of Chinese",
         [] {
             std::string text;
             for (int i = 0; i < 70; ++i) text += "问";
             return text;
         }(),
         {70, 0},
         "b",
         false},
        {"68 and a two-unit character", std::string(68, 'a') + emoji, {70, 0}, "b", false},
        {"backspace at 70", std::string(70, 'a'), {69, 1}, "", true},
        {"one unit replaced at 80", std::string(80, 'a'), {10, 1}, "b", true},
        {"backspace of nothing at 70", std::string(70, 'a'), {70, 0}, "", false},
        {"two units deleted at 70", std::string(70, 'a'), {68, 2}, "", false},
        {"two units deleted at 10", std::string(10, 'a'), {8, 2}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = kit::make<kit::TextView>();
        view->setText(c.before);
        EXPECT_EQ(acceptsLimitedTextChange(*view, c.range, c.replacement), c.accepted);
    }
    auto view = kit::make<kit::TextView>();
    view->setText("abc");
    // A limit can be passed as the last argument; without it the cases above turn at 70.
    EXPECT_FALSE(acceptsLimitedTextChange(*view, {3, 0}, "d", 3));
}

TEST_F(LimitedTextChangeTest, ReturnEndsEditingAndIsRefusedAtAnyLength) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{70}}) {
        SCOPED_TRACE(length);
        auto view = kit::make<kit::TextView>();
        view->setText(std::string(length, 'a'));
        ASSERT_TRUE(view->becomeFirstResponder());
        EXPECT_FALSE(acceptsLimitedTextChange(*view, {length, 0}, "\n"));
        // The refusal and the end of editing come from the same call, so a caller has nothing more
        // to do.
        EXPECT_FALSE(view->isEditing());
    }
    // A return with more text is ordinary typing.
    auto view = kit::make<kit::TextView>();
    // Needs a new view, as the ones in the loop have stopped editing.
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(acceptsLimitedTextChange(*view, {0, 0}, "a\n"));
    EXPECT_TRUE(view->isEditing());
}

}  // namespace
}  // namespace limited_text_change_test
}  // namespace mw

/*
 * Types into a search bar, presses its buttons and compares what the delegate was told, in order.
 * The listener logs the calls as strings, refuses one particular character and ends editing when a
 * search is made.
 */
#include "kit/ui/search_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"

namespace search_bar_test {
namespace {

struct Listener : kit::SearchBarDelegate {
    // Logged before the verdict, so a refused "!" still leaves its "change" entry, with no "text"
    // entry after it.
    bool shouldChangeTextInRange(kit::SearchBar&, kit::Range range, const std::string& text) override {
        log.push_back("change@" + std::to_string(range.location) + ":" + text);
        return text != "!";
    }
    void textDidChange(kit::SearchBar&, const std::string& text) override { log.push_back("text:" + text); }
    void searchBarTextDidBeginEditing(kit::SearchBar&) override { log.push_back("begin"); }
    void searchBarSearchButtonClicked(kit::SearchBar& bar) override {
        log.push_back("search");
        // Ends the editing; the isEditing() check after pressSearch() depends on it.
        bar.resignFirstResponder();
    }
    void searchBarCancelButtonClicked(kit::SearchBar&) override { log.push_back("cancel"); }
    std::vector<std::string> log;
};

class SearchBarTest : public kit::testing::TestCase {
  protected:
    void SetUp() override { bar->delegate = listener; }
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<kit::SearchBar> bar = kit::make<kit::SearchBar>(kit::Rect(0, 0, 320, 44));
};

TEST_F(SearchBarTest, TypingGoesThroughTheBarsDelegate) {
    // The text arrives one character at a time, and positions count characters, not bytes. The
    // refused "!" takes no place, so the next character is offered at 1 again.
    ASSERT_TRUE(bar->typeText("借!款"));
    EXPECT_EQ(bar->text(), "借款");
    EXPECT_EQ(listener->log, (std::vector<std::string>{"begin", "change@0:借", "text:借", "change@1:!",
                                                       "change@1:款", "text:借款"}));
    ASSERT_TRUE(bar->pressSearch());
    EXPECT_EQ(listener->log.back(), "search");
    EXPECT_FALSE(bar->isEditing());
    // Set from code, nothing is reported.
    listener->log.clear();
    bar->setText("x");
    EXPECT_TRUE(listener->log.empty());
}

TEST_F(SearchBarTest, TheCancelButtonShowsOnlyWhenAskedFor) {
    // A refused tap must also stay unreported: the log compared below holds a single "cancel".
    EXPECT_FALSE(bar->tapCancelButton());
    bar->setShowsCancelButton(true);
    ASSERT_TRUE(bar->cancelButton());
    EXPECT_EQ(bar->cancelButton()->currentTitle(), "取消");
    EXPECT_TRUE(bar->tapCancelButton());
    EXPECT_EQ(listener->log, std::vector<std::string>{"cancel"});
    bar->setShowsCancelButton(false);
    // Switching the button off hides it but keeps the object, so cancelButton() can still be
    // dereferenced here.
    EXPECT_TRUE(bar->cancelButton()->hidden);
}

}  // namespace
}  // namespace search_bar_test

#include "kit/widgets/keyboard_avoiding_scroll_view.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"

namespace kit::testing {
namespace keyboard_avoiding_scroll_view_test {
namespace {

// A 375 × 667 screen: the keyboard covers everything below y 451. The form
// scrolls from y 64 to the bottom; one field lies high, one low, under where
// the keyboard comes.
class KeyboardAvoidingScrollViewTest : public TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        window->makeKeyAndVisible();
        window->addSubview(form);
        form->setContentSize({375, 1000});
        form->setContentInset({0, 0, 20, 0});
        form->addSubview(high);
        form->addSubview(low);
        window->addSubview(outside);
    }
    void TearDown() override { Application::shared().reset(); }

    // Where the field shows on the screen.
    static Rect onScreen(const TextField& field) { return field.convertRect(field.bounds(), nullptr); }

    std::shared_ptr<Window> window;
    std::shared_ptr<KeyboardAvoidingScrollView> form =
        make<KeyboardAvoidingScrollView>(Rect(0, 64, 375, 603));
    std::shared_ptr<TextField> high = make<TextField>(Rect(20, 100, 300, 35));
    std::shared_ptr<TextField> low = make<TextField>(Rect(20, 500, 300, 35));
    std::shared_ptr<TextField> outside = make<TextField>(Rect(20, 400, 300, 35));
    Driver driver;
};

TEST_F(KeyboardAvoidingScrollViewTest, InsetsForTheKeyboardScrollsTheFieldClearAndRestoresOnHide) {
    ASSERT_EQ(Keyboard::shownFrame().minY(), 451);
    ASSERT_TRUE(driver.tap(low));
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_TRUE(form->isAvoidingKeyboard());
    // The keyboard covers the last 216 points of the form, added to its own inset.
    EXPECT_EQ(form->contentInset(), (EdgeInsets{0, 0, 236, 0}));
    EXPECT_EQ(form->scrollIndicatorInsets, (EdgeInsets{0, 0, 216, 0}));
    EXPECT_EQ(form->contentOffset(), (Point{0, 148}));
    EXPECT_EQ(onScreen(*low).maxY(), 451);
    EXPECT_EQ(form->dump()["avoidingKeyboard"], true);

    // The focus moves up (as a return key handler moves it): the keyboard
    // shows again, and the inset is not added twice.
    ASSERT_TRUE(high->becomeFirstResponder());
    EXPECT_EQ(form->contentInset(), (EdgeInsets{0, 0, 236, 0}));
    EXPECT_EQ(form->contentOffset(), (Point{0, 100}));
    EXPECT_EQ(onScreen(*high).minY(), 64);

    form->endEditing(true);
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_FALSE(form->isAvoidingKeyboard());
    EXPECT_EQ(form->contentInset(), (EdgeInsets{0, 0, 20, 0}));
    EXPECT_EQ(form->scrollIndicatorInsets, EdgeInsets{});
    // The form stays where the keyboard left it, the high field in sight.
    EXPECT_EQ(form->contentOffset(), (Point{0, 100}));
}

// Where the form was with the keyboard up, moved there by the user or by the
// keyboard itself, stays when it goes (a screen presented over the form takes
// it away): as far as the content reaches without the keyboard's room.
TEST_F(KeyboardAvoidingScrollViewTest, WhereTheFormWasWithTheKeyboardUpStaysWhenItGoes) {
    struct Case {
        const char* what;
        bool lowField;  // the field tapped: the low one the keyboard covers, or the high one
        double drag;    // then dragged by the user with the keyboard up, 0 for none
        double shown;   // where the form is with the keyboard up
        double kept;    // and once it went
    };
    // The form reaches 417 down without the keyboard (1000 + 20 - 603), 633 with it.
    const Case cases[] = {
        {"the keyboard's own scroll to the low field", true, 0, 148, 148},
        {"that scroll, then a drag back up", true, -48, 100, 100},
        {"a drag within the form's own reach", false, 300, 300, 300},
        {"a drag into the keyboard's room", false, 633, 633, 417},
    };
    for (const auto& c : cases) {
        form->setContentOffset({0, 0});
        ASSERT_TRUE(driver.tap(c.lowField ? low : high)) << c.what;
        ASSERT_TRUE(form->isAvoidingKeyboard()) << c.what;
        if (c.drag != 0) {
            ASSERT_TRUE(driver.drag(form, {0, c.drag})) << c.what;
        }
        EXPECT_EQ(form->contentOffset(), (Point{0, c.shown})) << c.what;
        form->endEditing(true);
        EXPECT_EQ(form->contentInset(), (EdgeInsets{0, 0, 20, 0})) << c.what;
        EXPECT_EQ(form->contentOffset(), (Point{0, c.kept})) << c.what;
    }
}

TEST_F(KeyboardAvoidingScrollViewTest, AFieldAlreadyClearDoesNotScroll) {
    form->setContentOffset({0, 50});
    ASSERT_TRUE(driver.tap(high));
    EXPECT_EQ(form->contentInset().bottom, 236);
    EXPECT_EQ(form->contentOffset(), (Point{0, 50}));
}

TEST_F(KeyboardAvoidingScrollViewTest, OnlyAFieldInsideOnScreenMovesIt) {
    ASSERT_TRUE(driver.tap(outside));
    EXPECT_FALSE(form->isAvoidingKeyboard());
    EXPECT_EQ(form->contentInset().bottom, 20);

    // From a field inside to one elsewhere: the keyboard stays, the form lets
    // go. The keyboard already covers the low field: the finger drags the
    // form to it first.
    ASSERT_TRUE(driver.tap(low)) << driver.lastRefusal();
    const Point dragged = form->contentOffset();
    EXPECT_TRUE(form->isAvoidingKeyboard());
    ASSERT_TRUE(driver.tap(outside));
    EXPECT_TRUE(Keyboard::isVisible());
    EXPECT_FALSE(form->isAvoidingKeyboard());
    EXPECT_EQ(form->contentInset().bottom, 20);
    EXPECT_EQ(form->contentOffset(), dragged);
    outside->endEditing(true);

    // Not in a window, nothing of it is on the screen to cover.
    form->removeFromSuperview();
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_FALSE(form->isAvoidingKeyboard());
    EXPECT_EQ(form->contentInset().bottom, 20);
}

}  // namespace
}  // namespace keyboard_avoiding_scroll_view_test
}  // namespace kit::testing

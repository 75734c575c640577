/*
 * Drives the card that confirms a deal: a title, three value lines, two text fields and two
 * buttons, laid over the top-most screen with a backdrop behind it. The tests show the card in a
 * real window, move the clock by the length of its slide, and look at where the card and backdrop
 * sit in the view tree. One test records the order of the callbacks as strings, since each must
 * run at a given point of the exit. The rest cover the texts, the field setup and the return key,
 * partly on a card that is never shown.
 */
#include "transfer/push_alert_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"

namespace mw {
namespace push_alert_view_test {
namespace {

// Holds a navigation controller with one screen and a button under the place where the card
// appears. `tapsBelow` counts the taps that get through to that button, so a test can tell a tap
// the card's backdrop took from one that reached the screen.
class PushAlertViewTest : public kit::testing::TestCase {
  protected:
    PushAlertViewTest() {
        kit::Application::shared().reset();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Something of the screen under the card that a tap could reach.
        below->setFrame(kit::Rect(0, 0, 320, 480));
        below->addAction([this](kit::Control&) { ++tapsBelow; }, kit::ControlEvent::TouchUpInside);
        screen->view()->addSubview(below);
        drain();
    }
    ~PushAlertViewTest() override { kit::Application::shared().reset(); }

    std::shared_ptr<PushAlertView> makeCard(const std::string& capital = "5000.00",
                                            const std::string& highest = "5150.00",
                                            const std::string& mine = "5100.00") {
        // The defaults are three different amounts, so a value in the wrong line would be noticed.
        return kit::make<PushAlertView>("确认成交", capital, highest, mine, "确定", "取消");
    }
    std::size_t indexIn(const std::shared_ptr<kit::View>& parent,
                        const std::shared_ptr<kit::View>& view) const {
        // Position among the subviews, where a later one lies on top. A view that is not there
        // gets the number of subviews, hence callers check the superview first.
        const auto& all = parent->subviews();
        return static_cast<std::size_t>(std::find(all.begin(), all.end(), view) - all.begin());
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // `screen` must stay above `navigation`, whose initialiser takes it as the root; members are
    // built in the order they are declared.
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> navigation = kit::make<kit::NavigationController>(screen);
    std::shared_ptr<kit::Button> below = kit::Button::withType(kit::ButtonType::Custom);
    int tapsBelow = 0;
    kit::testing::Driver driver;
};

// The card rises into the centre of the top-most screen over a black 60 %
// backdrop as large as that screen; a tap anywhere off the card is taken by
// the backdrop and reaches nothing below.
TEST_F(PushAlertViewTest, SlidesToTheCentreOverABackdropThatSwallowsTaps) {
    // With nothing presented, the navigation controller's own view is the top-most one and takes
    // the card.
    auto host = navigation->view();
    const kit::Rect bounds = host->bounds();
    auto card = makeCard();
    card->show();
    ASSERT_EQ(card->superview(), host);
    // The frame is already the final one while the slide is still pending. In a host 320 wide the
    // left edge is (320 - 260) / 2 = 30.
    EXPECT_EQ(card->frame(), kit::Rect((bounds.width() - 260) / 2, (bounds.height() - 220) / 2, 260, 220));
    EXPECT_EQ(kit::pendingAnimationCount(), 1);
    auto backdrop = card->backImageView;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->superview(), host);
    EXPECT_EQ(backdrop->frame(), bounds);
    EXPECT_EQ(backdrop->backgroundColor, kit::Color::blackColor());
    EXPECT_DOUBLE_EQ(backdrop->alpha, 0.6);
    // The backdrop has to lie under the card, or it would take the taps meant for the card's
    // buttons as well.
    EXPECT_LT(indexIn(host, backdrop), indexIn(host, card));
    advance(0.25);
    EXPECT_EQ(kit::pendingAnimationCount(), 0);

    // The driver refuses the tap because the backdrop covers the button, although the button
    // itself is still in the tree.
    EXPECT_FALSE(driver.tap(below));
    EXPECT_EQ(tapsBelow, 0);
    EXPECT_EQ(card->superview(), host);
    // Only the buttons close it.
    EXPECT_TRUE(driver.tap(card->rightBtn));
    advance(0.25);
    EXPECT_EQ(card->superview(), nullptr);
    // The same tap works once the slide out is over, so it was the backdrop that stopped it and
    // not the button's setup.
    EXPECT_TRUE(driver.tap(below));
    EXPECT_EQ(tapsBelow, 1);
}

// With a screen presented over the navigation controller, card and backdrop must both go into the
// presented view; in the one underneath they would be hidden.
TEST_F(PushAlertViewTest, ShowsOverTheTopMostPresentedScreen) {
    auto presented = kit::make<kit::ViewController>();
    navigation->presentViewController(presented, false);
    drain();
    auto card = makeCard();
    card->show();
    EXPECT_EQ(card->superview(), presented->view());
    ASSERT_NE(card->backImageView, nullptr);
    EXPECT_EQ(card->backImageView->superview(), presented->view());
}

// A button runs its callback, which reads the typed texts while the card is
// whole; then the exit starts (the backdrop gone, the card still sliding);
// then the dismiss callback; the card leaves the tree when the slide ends.
TEST_F(PushAlertViewTest, AButtonRunsItsCallbackThenTheExitThenTheDismissCallback) {
    // `expected` is the full list of events in order, so a callback that is missing, repeated or
    // too early fails the same comparison.
    struct Case {
        const char* button;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"确定", {"left 5200.5 / 135790 on a shown card", "dismiss while sliding out"}},
        {"取消", {"right", "dismiss while sliding out"}},
    };
    for (const auto& c : cases) {
        auto card = makeCard();
        auto host = navigation->view();
        std::vector<std::string> events;
        // The callbacks are stored in the card itself, so a shared pointer captured in them would
        // form a cycle and keep the card alive. `card` lives to the end of the loop body, so
        // lock() succeeds here.
        std::weak_ptr<PushAlertView> weak = card;
        card->leftBlock = [&events, weak] {
            auto shown = weak.lock();
            events.push_back("left " + shown->alertnewPriceTF->text() + " / " + shown->dealpwdTextF->text() +
                             (shown->backImageView ? " on a shown card" : " on a leaving card"));
        };
        card->rightBlock = [&events] { events.push_back("right"); };
        card->dismissBlock = [&events, weak, host] {
            auto shown = weak.lock();
            // The exit has begun once the card has let go of its backdrop, and it is not over
            // while the host still holds the card.
            const bool sliding = !shown->backImageView && shown->superview() == host;
            events.push_back(sliding ? "dismiss while sliding out" : "dismiss");
        };
        card->show();
        advance(0.25);
        ASSERT_TRUE(driver.type(card->alertnewPriceTF, "5200.5"));
        ASSERT_TRUE(driver.type(card->dealpwdTextF, "135790"));
        const kit::Rect bounds = host->bounds();
        // Kept here because the card drops its own pointer when the exit starts, and the next
        // check needs the backdrop itself.
        auto backdrop = card->backImageView;

        ASSERT_TRUE(driver.tapButton(c.button)) << c.button;
        EXPECT_EQ(backdrop->superview(), nullptr) << c.button;
        EXPECT_EQ(events, c.expected) << c.button;
        // The exit's target is just past the host's lower edge: the top of the card is at the full
        // height of the bounds and its left edge is unchanged.
        EXPECT_EQ(card->frame(), kit::Rect((bounds.width() - 260) / 2, bounds.height(), 260, 220));
        EXPECT_EQ(card->superview(), host) << c.button;
        // A second tap while it leaves runs nothing again.
        EXPECT_FALSE(driver.tapButton(c.button)) << c.button;
        // Brackets the slide of 0.25 s: at 0.24 s the card is still in the tree, at 0.26 s it has
        // left.
        advance(0.24);
        EXPECT_EQ(card->superview(), host) << c.button;
        advance(0.02);
        EXPECT_EQ(card->superview(), nullptr) << c.button;
        EXPECT_EQ(events.size(), 2u) << c.button;
    }
}

// None of the three callbacks is set here, so the card has to check each before calling it; an
// empty std::function throws when called.
TEST_F(PushAlertViewTest, WithoutCallbacksTheButtonsOnlyClose) {
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(driver.tap(card->leftBtn));
    advance(0.25);
    EXPECT_EQ(card->superview(), nullptr);
}

// The three values go into their lines unchanged, after the caption and two
// blanks; empty ones leave the captions with their blanks.
TEST_F(PushAlertViewTest, TheValuesFollowTheirCaptionsUnchanged) {
    struct Case {
        const char* capital;
        const char* highest;
        const char* mine;
        std::vector<std::string> lines;
    };
    // The second row holds "%@", the placeholder that kit::format fills elsewhere in these tests.
    // It must come out as typed, so the value may not serve as a format.
    const Case cases[] = {
        {"5000.00",
         "5150.00",
         "5100.00",
         {"原待收金额:  5000.00", "竞拍最高价:  5150.00", "我的竞价:  5100.00"}},
        {"5000", "%@ 1,000", "0.1", {"原待收金额:  5000", "竞拍最高价:  %@ 1,000", "我的竞价:  0.1"}},
        {"", "", "", {"原待收金额:  ", "竞拍最高价:  ", "我的竞价:  "}},
    };
    for (const auto& c : cases) {
        auto card = makeCard(c.capital, c.highest, c.mine);
        EXPECT_EQ((std::vector<std::string>{card->alertCollectCapitalLabel->text(),
                                            card->alertHightestBidLabel->text(),
                                            card->alertOfferPriceLabel->text()}),
                  c.lines);
        EXPECT_EQ(card->alertTitleLabel->text(), "确认成交");
        EXPECT_EQ(card->alertNewPriceLabel->text(), "新的竞价: ");
        EXPECT_EQ(card->leftBtn->titleForState(kit::ControlState::Normal), "确定");
        EXPECT_EQ(card->rightBtn->titleForState(kit::ControlState::Normal), "取消");
    }
}

// The password is typed hidden; both fields keep their text off the border
// with a clear inset that always shows.
TEST_F(PushAlertViewTest, TheFieldsAreInsetAndThePasswordHidden) {
    auto card = makeCard();
    EXPECT_FALSE(card->alertnewPriceTF->secureTextEntry);
    EXPECT_TRUE(card->dealpwdTextF->secureTextEntry);
    for (const auto& field : {card->alertnewPriceTF, card->dealpwdTextF}) {
        ASSERT_NE(field->leftView(), nullptr);
        // An empty view 4 points wide at the left edge of the field pushes the text off the
        // border.
        EXPECT_EQ(field->leftView()->frame().size, (kit::Size{4, 24}));
        EXPECT_EQ(field->leftViewMode(), kit::TextFieldViewMode::Always);
        EXPECT_DOUBLE_EQ(field->layer.borderWidth, 0.5);
    }
}

// The return key closes the keyboard from either field; the card stays put.
TEST_F(PushAlertViewTest, TheReturnKeyOnlyClosesTheKeyboard) {
    auto card = makeCard();
    card->show();
    advance(0.25);
    const kit::Rect centre = card->frame();
    for (const auto& field : {card->alertnewPriceTF, card->dealpwdTextF}) {
        // Typing makes the field first responder. The card has to keep its place at that moment
        // too, not just after the return key.
        ASSERT_TRUE(driver.type(field, "1"));
        ASSERT_TRUE(field->isFirstResponder());
        EXPECT_EQ(card->frame(), centre);
        EXPECT_TRUE(driver.pressReturn(field));
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_EQ(card->frame(), centre);
        EXPECT_NE(card->superview(), nullptr);
    }
}

}  // namespace
}  // namespace push_alert_view_test
}  // namespace mw

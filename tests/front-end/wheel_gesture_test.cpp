#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "input_router.h"
#include "kit/testing/driver.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/load_more_footer.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace wheel_gesture_test {
namespace {

using kit::testing::SentRequest;

// The investment list worked through the stand-in server's pages by the
// mouse wheel, as the page sends it: each turn of the wheel a run of notches
// with one number.
class WheelGestureTest : public testing::StandInGalleryTest {
  protected:
    WheelGestureTest() {
        answering = true;
        EXPECT_TRUE(open("InvestmentViewController"));
        answering = true;
        for (const auto& view : kit::testing::Driver(screen()->view()).findAll<kit::ScrollView>()) {
            if (kit::LoadMoreFooter::of(*view)) list = view;
        }
    }

    // A turn of the wheel over the list: `notches` notches of `step` points
    // each (positive shows what lies further down), a tenth of a second
    // apart. Answers the pages the list asked for while it turned.
    std::vector<std::string> turn(int notches, double step) {
        ++gesture;
        const kit::Point at = centreOf(*list);
        const std::size_t before = transport->count();
        for (int notch = 0; notch < notches; ++notch) {
            const kit::Json event = {
                {"kind", "wheel"}, {"at", {at.x, at.y}}, {"delta", {0, step}}, {"gesture", gesture}};
            const auto parsed = InputEvent::parse(event.dump());
            EXPECT_TRUE(std::holds_alternative<InputEvent>(parsed)) << event.dump();
            EXPECT_EQ(router.apply(std::get<InputEvent>(parsed))["ok"], true);
            advance(0.1);
        }
        advance(1);
        std::vector<std::string> pages;
        for (std::size_t i = before; i < transport->count(); ++i) {
            if (const auto page = transport->request(i).parameter("currPage")) pages.push_back(*page);
        }
        return pages;
    }

    double offset() const { return list->contentOffset().y; }
    bool atEnd() const { return offset() >= list->maximumContentOffset().y - 0.5; }

    InputRouter router{gallery};
    std::shared_ptr<kit::ScrollView> list;
    std::int64_t gesture = 0;
};

// One turn of the wheel down the whole list asks for one page however many
// notches push at its end; the next turn asks for the next; a turn up to the
// top and on refreshes the list once.
TEST_F(WheelGestureTest, ATurnOfTheWheelPullsAListOnce) {
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(offset(), list->minimumContentOffset().y);

    EXPECT_EQ(turn(60, 100), std::vector<std::string>{"2"});
    EXPECT_TRUE(atEnd()) << "the turn went on through the page it brought, to its end";
    EXPECT_EQ(turn(60, 100), std::vector<std::string>{"3"});
    EXPECT_EQ(turn(60, -100), std::vector<std::string>{"1"});
    EXPECT_EQ(offset(), list->minimumContentOffset().y);
}

// At the end of the list, what the notches of a turn push past it adds up:
// a turn pulls once it has pushed a strip's height, and not before, whatever
// its notches' size; one that only scrolls pulls nothing.
TEST_F(WheelGestureTest, WhatATurnPushesPastTheEndAddsUpToOnePull) {
    ASSERT_NE(list, nullptr);
    // Down past the last page: a turn whose pull brings no rows.
    bool past = false;
    for (int turns = 0; turns < 10 && !past; ++turns) {
        const double height = list->contentSize().height;
        turn(40, 100);
        past = atEnd() && list->contentSize().height == height;
    }
    ASSERT_TRUE(past);
    // Each turn below starts at the end, where a pull asks for an empty page.
    struct Case {
        const char* what;
        int notches;
        double step;
        std::size_t pages;
    };
    const Case cases[] = {
        {"a burst of big notches", 30, 120, 1},
        {"one notch", 1, 120, 1},
        {"small notches adding up past a strip's height", 20, 4, 1},
        {"small notches short of a strip's height", 4, 4, 0},
        {"notches up from the end", 3, -40, 0},
    };
    for (const Case& c : cases) {
        if (!atEnd()) turn(10, 120);
        const double before = offset();
        EXPECT_EQ(turn(c.notches, c.step).size(), c.pages) << c.what;
        if (c.step > 0) {
            EXPECT_EQ(offset(), before) << c.what << ": the content rests at its end";
        }
    }
}

}  // namespace
}  // namespace wheel_gesture_test
}  // namespace frontend

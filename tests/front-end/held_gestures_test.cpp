#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "borrow/release_borrow_info_view_controller.h"
#include "input_router.h"
#include "kit/foundation/json.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/table_view_cell.h"
#include "kit/widgets/refresh_header.h"
#include "screen_state.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace held_gestures_test {
namespace {

// What a finger does on the page's phone as the page sends it: held in the
// middle of a drag (one "hold" a place), then lifted; answered by the
// stand-in server while the test lets it.
class HeldGesturesTest : public testing::StandInGalleryTest {
  protected:
    kit::Json touch(const kit::Json& event) {
        auto parsed = InputEvent::parse(event.dump());
        if (!std::holds_alternative<InputEvent>(parsed)) return {{"ok", false}};
        kit::Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result;
    }
    static kit::Json place(const kit::Point& point) { return kit::Json::array({point.x, point.y}); }
    bool hold(const kit::Point& from, const kit::Point& to) {
        return touch({{"kind", "hold"}, {"from", place(from)}, {"to", place(to)}}).value("handled", false);
    }
    bool lift(const kit::Point& from, const kit::Point& to) {
        return touch({{"kind", "drag"}, {"from", place(from)}, {"to", place(to)}}).value("handled", false);
    }
    bool tapAt(const kit::Point& point) {
        return touch({{"kind", "tap"}, {"x", point.x}, {"y", point.y}}).value("handled", false);
    }
    static kit::Rect onScreen(const kit::View& view) { return view.convertRect(view.bounds(), nullptr); }

    InputRouter router{gallery};
};

// Home's list held pulled down: the list follows the finger and the header
// shows above it, "下拉刷新" and then "松开刷新" from the header's height on,
// and nothing is asked of the server until the finger lifts there.
TEST_F(HeldGesturesTest, AHeldPullShowsTheHeaderAboveTheListAndOnlyTheLiftRefreshes) {
    ASSERT_EQ(screenClass(), "HomeViewController");
    advance(1);
    kit::testing::Driver driver(window());
    const auto header = driver.find<kit::RefreshHeader>();
    ASSERT_TRUE(header);
    const auto list = std::dynamic_pointer_cast<kit::ScrollView>(header->superview());
    ASSERT_TRUE(list);
    const double top = list->contentOffset().y;
    const kit::Rect shown = onScreen(*list);
    const kit::Point from{shown.midX(), shown.minY() + 200};
    const std::size_t sent = transport->count();
    struct Step {
        double down;
        const char* title;
    };
    const std::vector<Step> steps = {{20, "下拉刷新"}, {40, "下拉刷新"}, {90, "松开刷新"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.down);
        EXPECT_TRUE(hold(from, {from.x, from.y + step.down}));
        EXPECT_DOUBLE_EQ(list->contentOffset().y, top - step.down) << "the list stays put";
        EXPECT_EQ(header->stateLabel()->text(), step.title);
        EXPECT_EQ(transport->count(), sent);
    }
    // The header shows, under the bar, in the room the list left.
    const kit::Rect strip = onScreen(*header);
    EXPECT_TRUE(header->isVisibleInTree());
    EXPECT_GT(strip.maxY(), shown.minY() + list->contentInset().top);
    EXPECT_TRUE(driver.findByText("松开刷新"));

    answering = true;
    EXPECT_TRUE(lift(from, {from.x, from.y + 90}));
    EXPECT_GT(transport->count(), sent) << "the lift past the header asked nothing";
    advance(1);
    answering = false;
    EXPECT_DOUBLE_EQ(list->contentOffset().y, top);
    EXPECT_EQ(header->state(), kit::RefreshState::Idle);
}

// A row's swipe slides its content aside: "删除" lies in the room that
// leaves at the row's right end, over none of the row's card, and works.
TEST_F(HeldGesturesTest, ASwipeSlidesTheRowSoThatDeleteCoversNoneOfIt) {
    ASSERT_TRUE(open("BlackListViewController"));
    kit::testing::Driver driver(screen()->view());
    std::shared_ptr<kit::TableView> table;
    for (const auto& each : driver.findAll<kit::TableView>()) {
        if (each->isVisibleInTree() && each->numberOfRowsInSection(0) > 0) table = each;
    }
    ASSERT_TRUE(table);
    const auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    const kit::Rect row = onScreen(*cell);
    // Where the row's content lies before the swipe.
    std::vector<std::pair<std::shared_ptr<kit::View>, kit::Rect>> content;
    const auto background = [&](const kit::View& v) {
        for (const auto& stays : {cell->backgroundView(), cell->selectedBackgroundView()}) {
            if (stays && (&v == stays.get() || v.isDescendantOf(stays.get()))) return true;
        }
        return false;
    };
    for (const auto& part : driver.findAll(
             [&](const kit::View& v) { return &v != cell.get() && v.isDescendantOf(cell.get()); })) {
        if (part->isVisibleInTree() && part->frame().width() > 0 && !background(*part))
            content.emplace_back(part, onScreen(*part));
    }
    ASSERT_FALSE(content.empty());
    // The page's finger, held on the way and lifted.
    const kit::Point from{row.minX() + row.width() * 0.75, row.midY()};
    const bool followed = hold(from, {from.x - 60, from.y});
    EXPECT_TRUE(lift(from, {from.x - 120, from.y}))
        << (followed ? "followed" : "not followed") << " while held";
    const auto button = table->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "删除");
    const kit::Rect uncovered = onScreen(*button);
    EXPECT_DOUBLE_EQ(uncovered.maxX(), row.maxX());
    for (const auto& [part, before] : content) {
        const kit::Rect now = onScreen(*part);
        EXPECT_DOUBLE_EQ(now.minX(), before.minX() - uncovered.width())
            << part->className() << " did not slide";
        const bool drawn = (part->backgroundColor && part->backgroundColor->alpha > 0) ||
                           !kit::testing::Driver::textOf(*part).empty();
        if (drawn && now.maxX() > uncovered.minX() + 0.5)
            ADD_FAILURE() << "删除 lies over the row's " << part->className() << " \""
                          << kit::testing::Driver::textOf(*part) << "\"";
    }
    answering = true;
    EXPECT_TRUE(tapAt(centreOf(*button)));
    advance(1);
    answering = false;
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
}

// The cell in the published tree that holds "删除", or null.
const kit::Json* cellWithDelete(const kit::Json& view) {
    if (!view.is_object() || !view.contains("subviews")) return nullptr;
    const kit::Json& subviews = view["subviews"];
    for (const auto& child : subviews) {
        if (child.value("class", "") == "UIButton" && child.value("title", "") == "删除") return &view;
    }
    for (const auto& child : subviews) {
        if (const auto* found = cellWithDelete(child)) return found;
    }
    return nullptr;
}

// A finger held on the way across a row that a swipe deletes: what the page
// is given to draw shows the row's content slid that far, "删除" uncovered
// in the room it leaves, before the lift settles it open.
TEST_F(HeldGesturesTest, AHeldSwipePublishesTheRowsSlideBeforeTheLift) {
    for (const char* name : {"BankCardManageViewController", "SystemMessageViewController"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(name));
        kit::testing::Driver driver(screen()->view());
        std::shared_ptr<kit::TableView> table;
        for (const auto& each : driver.findAll<kit::TableView>()) {
            if (each->isVisibleInTree() && each->numberOfSections() > 0 && each->numberOfRowsInSection(0) > 0)
                table = each;
        }
        ASSERT_TRUE(table);
        const auto cell = table->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        const kit::Rect row = onScreen(*cell);
        const kit::Point from{row.minX() + row.width() * 0.75, row.midY()};

        for (const double held : {20.0, 45.0}) {
            ASSERT_TRUE(hold(from, {from.x - held, from.y})) << "the row does not follow the finger";
            const kit::Json state = ScreenState::capture();
            const kit::Json* drawn = cellWithDelete(state["windows"][0]);
            ASSERT_NE(drawn, nullptr) << "no row shows 删除 while held";
            ASSERT_TRUE(drawn->contains("boundsOrigin")) << "the row's content has not slid";
            EXPECT_DOUBLE_EQ((*drawn)["boundsOrigin"][0].get<double>(), held);
            // The page draws a view at its frame less its superview's bounds
            // origin: "删除" from where the row's content now ends.
            for (const auto& child : (*drawn)["subviews"]) {
                if (child.value("title", "") != "删除") continue;
                const double drawnAt =
                    child["frame"][0].get<double>() - (*drawn)["boundsOrigin"][0].get<double>();
                EXPECT_DOUBLE_EQ(drawnAt, row.width() - held);
            }
            EXPECT_EQ(table->deleteConfirmationButton(), nullptr) << "open before the lift";
        }
        EXPECT_TRUE(lift(from, {from.x - 120, from.y}));
        const auto button = table->deleteConfirmationButton();
        ASSERT_TRUE(button);
        const kit::Json settled = ScreenState::capture();
        const kit::Json* opened = cellWithDelete(settled["windows"][0]);
        ASSERT_NE(opened, nullptr);
        EXPECT_DOUBLE_EQ((*opened)["boundsOrigin"][0].get<double>(), button->frame().width());
        EXPECT_TRUE(tapAt({row.minX() + 20, row.midY()}));
        EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
        close();
    }
}

// The loan form scrolled down to its picture with the keyboard up (the
// title typed first), the album opened from "上传图片" and a photo picked:
// the form is back where the person left it, not at its top.
TEST_F(HeldGesturesTest, TheLoanFormKeepsItsPlaceAcrossTheAlbum) {
    ASSERT_TRUE(open("ReleaseBorrowInfoViewController"));
    const auto form = std::dynamic_pointer_cast<mw::ReleaseBorrowInfoViewController>(screen());
    ASSERT_TRUE(form);
    kit::testing::Driver driver;
    ASSERT_TRUE(driver.type(form->titleField, "相册往返")) << driver.lastRefusal();
    // The tap drags the form to the button first, the keyboard still up.
    ASSERT_TRUE(driver.tap(form->postBtnBtn)) << driver.lastRefusal();
    const double place = form->scrollView->contentOffset().y;
    const kit::Rect button = onScreen(*form->postBtnBtn);
    ASSERT_GT(place, 0) << "the button showed without scrolling";
    ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择")) << driver.lastRefusal();
    advance(1);
    ASSERT_TRUE(kit::testing::ImagePickerTester::pickPhoto(0));
    advance(1);
    ASSERT_EQ(screenClass(), "ReleaseBorrowInfoViewController");
    EXPECT_DOUBLE_EQ(form->scrollView->contentOffset().y, place);
    EXPECT_DOUBLE_EQ(onScreen(*form->postBtnBtn).minY(), button.minY());
}

}  // namespace
}  // namespace held_gestures_test
}  // namespace frontend

#include "kit/widgets/touch_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/label.h"
#include "kit/ui/slider.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/carousel.h"
#include "kit/widgets/held_drag.h"
#include "kit/widgets/progress_hud.h"
#include "kit/widgets/refresh_header.h"

namespace kit {
namespace touch_screen_test {
namespace {

std::vector<int> numbered(int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i) result.push_back(i);
    return result;
}

// One screen of everything a finger meets, in window coordinates:
//   y   0…50   a button (x 0…100) with a label lying over its left half
//   y  60…90   a slider (x 0…200, values 0…10)
//   y 100…200  a carousel of three items, inside a scroll view holding
//              content 1000 high (y 100…400 of the window)
//   y 400…667  a table of 40 rows 44 high, with a pull-to-refresh header;
//              each row holds a button at x 320…370 (its "mark"); rows from
//              the second on can be deleted when the screen lets them
//              (`editable`);
//              the screen's view has a pan recogniser and a tap recogniser
//              that lets touches through
class Screen : public ViewController,
               public TableViewDataSource,
               public TableViewDelegate,
               public CarouselDataSource {
  public:
    void viewDidLoad() override {
        auto self = sharedAs<Screen>();
        button = make<Button>(Rect(0, 0, 100, 50));
        button->addTarget(self, &Screen::press, ControlEvent::TouchUpInside);
        view()->addSubview(button);
        auto label = make<Label>(Rect(0, 0, 50, 50));
        label->setText("over");
        view()->addSubview(label);

        slider = make<Slider>(Rect(0, 60, 200, 30));
        slider->setMaximumValue(10);
        view()->addSubview(slider);

        scroll = make<ScrollView>(Rect(0, 100, 375, 300));
        scroll->setContentSize({375, 1000});
        view()->addSubview(scroll);
        carousel = make<Carousel>(Rect(0, 0, 375, 100));
        scroll->addSubview(carousel);
        carousel->setDataSource(self);

        table = make<TableView>(Rect(0, 400, 375, 267));
        table->setDataSource(self);
        table->setDelegate(self);
        view()->addSubview(table);
        table->reloadData();
        RefreshHeader::attach(*table, [this] { ++refreshes; });

        auto pan = make<PanGestureRecognizer>();
        pan->addAction([this](GestureRecognizer& recognizer) {
            if (recognizer.state() == GestureRecognizerState::Ended) {
                pans.push_back(static_cast<PanGestureRecognizer&>(recognizer).translationInView(nullptr));
            }
        });
        view()->addGestureRecognizer(pan);
        auto tap = make<TapGestureRecognizer>();
        tap->cancelsTouchesInView = false;
        tap->addAction(
            [this](GestureRecognizer& recognizer) { taps.push_back(recognizer.locationInView(nullptr)); });
        view()->addGestureRecognizer(tap);
    }
    void press() { ++presses; }

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) {
            cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
            auto mark = make<Button>(Rect(320, 0, 50, 44));
            mark->addTarget(sharedAs<Screen>(), &Screen::mark, ControlEvent::TouchUpInside);
            cell->contentView()->addSubview(mark);
        }
        cell->textLabel()->setText(std::to_string(rows[static_cast<std::size_t>(path.row)]));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path.row); }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override {
        return editable && path.row != 0;
    }
    void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style,
                            const IndexPath& path) override {
        if (style != TableViewCellEditingStyle::Delete) return;
        deleted.push_back(rows[static_cast<std::size_t>(path.row)]);
        rows.erase(rows.begin() + path.row);
        tableView.deleteRowsAtIndexPaths({path});
    }
    void mark() { ++marks; }

    int numberOfItemsInCarousel(Carousel&) override { return 3; }
    std::shared_ptr<View> viewForItemAtIndex(Carousel& carousel, int,
                                             std::shared_ptr<View> reusing) override {
        return reusing ? reusing : make<View>(carousel.bounds());
    }

    std::shared_ptr<Button> button;
    std::shared_ptr<Slider> slider;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Carousel> carousel;
    std::shared_ptr<TableView> table;
    int presses = 0;
    int refreshes = 0;
    int marks = 0;
    bool editable = false;
    // The rows' numbers, and those deleted in turn.
    std::vector<int> rows = numbered(40);
    std::vector<int> deleted;
    std::vector<int> selected;
    std::vector<Point> pans;
    std::vector<Point> taps;
};

class TouchScreenTest : public testing::TestCase {
  protected:
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Application::shared().reset(); }

    // The middle of row `row` on the screen while the table rests at its top.
    static double rowY(int row) { return 400 + 44 * row + 22; }
    // The row that shows the delete button; -1 when none does.
    int openRow() const {
        const auto button = screen->table->deleteConfirmationButton();
        const auto cell = button ? std::dynamic_pointer_cast<TableViewCell>(button->superview()) : nullptr;
        const auto path = cell ? screen->table->indexPathForCell(*cell) : std::nullopt;
        return path ? path->row : -1;
    }

    std::shared_ptr<Screen> screen = make<Screen>();
    std::shared_ptr<Window> window;
};

TEST_F(TouchScreenTest, ATapGoesToWhatTakesTouchesUnderTheFinger) {
    // Through the label, which takes no touches, to the button beneath it.
    EXPECT_TRUE(TouchScreen::tap(*window, {20, 20}));
    EXPECT_TRUE(TouchScreen::tap(*window, {80, 20}));
    EXPECT_EQ(screen->presses, 2);
    EXPECT_TRUE(screen->taps.empty());  // a control keeps its touch

    // A row selected by a tap, scrolled content counted; the screen's tap
    // recogniser, which lets touches through, hears where the finger was.
    screen->table->setContentOffset({0, 440});
    EXPECT_TRUE(TouchScreen::tap(*window, {100, 400 + 44 * 2 + 10}));
    EXPECT_EQ(screen->selected, std::vector<int>{12});
    ASSERT_EQ(screen->taps.size(), 1u);
    EXPECT_EQ(screen->taps[0], (Point{100, 498}));

    // Outside the window, nothing.
    EXPECT_FALSE(TouchScreen::tap(*window, {400, 20}));
}

TEST_F(TouchScreenTest, AShownHUDTakesTheTapsMeantForWhatLiesBeneath) {
    auto hud = ProgressHUD::showHUDAddedTo(screen->view(), false);
    TouchScreen::tap(*window, {80, 20});
    EXPECT_EQ(screen->presses, 0);
    hud->hide(false);
    EXPECT_TRUE(TouchScreen::tap(*window, {80, 20}));
    EXPECT_EQ(screen->presses, 1);
}

TEST_F(TouchScreenTest, ADragGoesToTheDeepestViewThatFollowsItsAxis) {
    struct Case {
        std::string what;
        Point from;
        Point to;
        double sliderValue;
        double carouselOffset;
        double scrollOffset;
        double tableOffset;
        std::size_t pans;
    };
    const std::vector<Case> cases = {
        {"sideways on the slider moves its thumb", {10, 75}, {150, 78}, 7.5, 0, 0, 0, 0},
        {"sideways on the carousel moves its items", {300, 150}, {100, 155}, 7.5, 1, 0, 0, 0},
        {"up on the carousel scrolls the scroll view around it", {200, 190}, {200, 90}, 7.5, 1, 100, 0, 0},
        {"up on the table scrolls it", {200, 600}, {200, 500}, 7.5, 1, 100, 100, 0},
        {"sideways on the table goes to the screen's pan", {100, 600}, {300, 610}, 7.5, 1, 100, 100, 1},
        {"outside the window, nothing", {400, 600}, {200, 600}, 7.5, 1, 100, 100, 1},
    };
    for (const auto& c : cases) {
        TouchScreen::drag(*window, c.from, c.to);
        EXPECT_DOUBLE_EQ(screen->slider->value(), c.sliderValue) << c.what;
        EXPECT_DOUBLE_EQ(screen->carousel->scrollOffset(), c.carouselOffset) << c.what;
        EXPECT_DOUBLE_EQ(screen->scroll->contentOffset().y, c.scrollOffset) << c.what;
        EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, c.tableOffset) << c.what;
        EXPECT_EQ(screen->pans.size(), c.pans) << c.what;
    }
    ASSERT_EQ(screen->pans.size(), 1u);
    EXPECT_EQ(screen->pans[0], (Point{200, 10}));
}

TEST_F(TouchScreenTest, APullPastTheTopStartsTheRefreshAShortOneDoesNot) {
    screen->table->setContentOffset({0, 30});
    // 30 to the top, then 40 past it: less than the strip's height.
    TouchScreen::drag(*window, {200, 450}, {200, 520});
    EXPECT_EQ(screen->refreshes, 0);
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, 0);
    TouchScreen::drag(*window, {200, 450}, {200, 450 + RefreshControl::kHeight + 1});
    EXPECT_EQ(screen->refreshes, 1);
    // A pull while refreshing asks again.
    TouchScreen::drag(*window, {200, 450}, {200, 600});
    EXPECT_EQ(screen->refreshes, 2);
}

// A drag across a row works as the phone's swipe to delete: the row follows
// the finger and rests where the release carries it, open over its delete
// button past half the button's width. What else the finger does on the
// table goes on as before.
TEST_F(TouchScreenTest, ALeftwardDragOnARowThatCanBeDeletedUncoversItsDeleteButton) {
    screen->editable = true;
    const double y = rowY(2);
    struct Case {
        std::string what;
        Point from;
        Point to;
        Point velocity;
        int open;
        double tableOffset;
        std::size_t pans;
    };
    const std::vector<Case> cases = {
        {"a slow drag a good way", {250, y}, {150, y}, {}, 2, 0, 0},
        {"a fast flick a little way", {250, y}, {240, y}, {-600, 0}, 2, 0, 0},
        {"a drag that starts on a control in the row", {345, y}, {245, y}, {}, 2, 0, 0},
        {"a slow nudge springs back", {250, y}, {244, y}, {}, -1, 0, 0},
        {"a drag flicked back to the right as it ends", {250, y}, {190, y}, {400, 0}, -1, 0, 0},
        {"on a row the data source cannot edit, the screen's pan",
         {250, rowY(0)},
         {150, rowY(0)},
         {},
         -1,
         0,
         1},
        {"to the right on a closed row, the screen's pan", {150, y}, {250, y}, {}, -1, 0, 2},
        {"mostly upwards, the table scrolls", {250, y}, {230, y - 100}, {}, -1, 100, 2},
    };
    for (const auto& c : cases) {
        screen->table->setContentOffset({0, 0});
        screen->table->dismissDeleteConfirmation();
        EXPECT_TRUE(TouchScreen::drag(*window, c.from, c.to, c.velocity)) << c.what;
        EXPECT_EQ(openRow(), c.open) << c.what;
        EXPECT_EQ(screen->table->dump().contains("deleteConfirmation"), c.open >= 0) << c.what;
        EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, c.tableOffset) << c.what;
        EXPECT_EQ(screen->pans.size(), c.pans) << c.what;
    }
    EXPECT_TRUE(screen->deleted.empty());
    EXPECT_EQ(screen->marks, 0);
}

TEST_F(TouchScreenTest, AnyOtherTouchOfTheTablePutsTheDeleteButtonAwayAndDoesNothingElse) {
    screen->editable = true;
    struct Case {
        std::string what;
        std::function<void()> touch;
        int open;
    };
    const auto drag = [this](Point from, Point to) {
        return [this, from, to] { TouchScreen::drag(*window, from, to); };
    };
    const auto tap = [this](Point at) { return [this, at] { TouchScreen::tap(*window, at); }; };
    const std::vector<Case> cases = {
        {"a tap on another row", tap({100, rowY(3)}), -1},
        {"a tap on the open row beside its button", tap({100, rowY(2)}), -1},
        {"a tap on a control in another row", tap({345, rowY(4)}), -1},
        {"a short drag back to the right", drag({150, rowY(2)}, {170, rowY(2)}), 2},
        {"a long drag back to the right", drag({150, rowY(2)}, {250, rowY(2)}), -1},
        {"a drag to the left across another row", drag({250, rowY(4)}, {150, rowY(4)}), 4},
        {"a sideways drag on a row that cannot be deleted", drag({250, rowY(0)}, {150, rowY(0)}), -1},
        {"a drag upwards, which scrolls the table", drag({250, rowY(3)}, {250, rowY(3) - 50}), -1},
    };
    for (const auto& c : cases) {
        screen->table->setContentOffset({0, 0});
        ASSERT_TRUE(TouchScreen::drag(*window, {250, rowY(2)}, {150, rowY(2)})) << c.what;
        ASSERT_EQ(openRow(), 2) << c.what;
        c.touch();
        EXPECT_EQ(openRow(), c.open) << c.what;
    }
    EXPECT_TRUE(screen->selected.empty());
    EXPECT_EQ(screen->marks, 0);
    EXPECT_TRUE(screen->pans.empty());
    EXPECT_TRUE(screen->deleted.empty());
    // With the button away, the same touches work the rows again.
    screen->table->setContentOffset({0, 0});
    EXPECT_TRUE(TouchScreen::tap(*window, {345, rowY(4)}));
    EXPECT_TRUE(TouchScreen::tap(*window, {100, rowY(3)}));
    EXPECT_EQ(screen->marks, 1);
    EXPECT_EQ(screen->selected, std::vector<int>{3});
}

TEST_F(TouchScreenTest, TheUncoveredDeleteButtonCommitsTheDeletionThroughTheDataSource) {
    screen->editable = true;
    ASSERT_TRUE(TouchScreen::drag(*window, {250, rowY(3)}, {240, rowY(3)}, {-800, 0}));
    const auto button = screen->table->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), TableView::defaultDeleteTitle());
    const Rect place = button->convertRect(button->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(place.maxX(), 375);
    EXPECT_DOUBLE_EQ(place.minY(), 400 + 44 * 3);
    EXPECT_DOUBLE_EQ(place.height(), 44);

    EXPECT_TRUE(TouchScreen::tap(*window, {place.midX(), place.midY()}));
    EXPECT_EQ(screen->deleted, std::vector<int>{3});
    EXPECT_EQ(openRow(), -1);
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 39);
    EXPECT_EQ(screen->table->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "4");
    EXPECT_TRUE(screen->selected.empty());
    EXPECT_EQ(screen->marks, 0);
}

// Rows the data source cannot edit, and every row while the table is in edit
// mode: a sideways drag goes on to what lies beneath.
TEST_F(TouchScreenTest, ATableThatDoesNotAllowEditingShowsNoDeleteButton) {
    struct Case {
        std::string what;
        bool editable;
        bool editing;
    };
    const std::vector<Case> cases = {
        {"rows the data source cannot edit", false, false},
        {"a table in edit mode", true, true},
    };
    std::size_t pans = 0;
    for (const auto& c : cases) {
        screen->editable = c.editable;
        screen->table->setEditing(c.editing);
        for (const Point velocity : {Point{}, Point{-800, 0}}) {
            EXPECT_TRUE(TouchScreen::drag(*window, {250, rowY(2)}, {150, rowY(2)}, velocity)) << c.what;
            EXPECT_EQ(openRow(), -1) << c.what;
            EXPECT_EQ(screen->pans.size(), ++pans) << c.what;
        }
    }
    EXPECT_TRUE(screen->deleted.empty());
}

// A finger held on the list in the middle of a pull: the content follows it
// and the header says what letting go there would do; only the lift starts
// the refresh, and only from past the header's height.
TEST_F(TouchScreenTest, AListFollowsAHeldPullAndItsHeaderSaysWhatLettingGoWouldDo) {
    const auto header = RefreshHeader::of(*screen->table);
    ASSERT_TRUE(header);
    struct Step {
        double down;
        const char* title;
    };
    const std::vector<Step> steps = {
        {30, "下拉刷新"},
        {RefreshControl::kHeight + 6, "松开刷新"},
        {40, "下拉刷新"},
        {90, "松开刷新"},
    };
    testing::Driver driver;
    const auto row = screen->table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(driver.holdDrag(row, {0, steps.front().down})) << driver.lastRefusal();
    for (const auto& step : steps) {
        ASSERT_TRUE(driver.moveHeldDrag({0, step.down})) << step.down;
        EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, -step.down);
        EXPECT_TRUE(screen->table->isDragging());
        EXPECT_EQ(header->stateLabel()->text(), step.title) << step.down;
        // The header lies in the room the content left above it.
        const Rect shown = header->convertRect(header->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(shown.maxY(), 400 + step.down);
        EXPECT_EQ(screen->refreshes, 0);
    }
    EXPECT_TRUE(driver.liftHeldDrag());
    EXPECT_EQ(screen->refreshes, 1);
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新...");
    EXPECT_FALSE(screen->table->isDragging());
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, 0);
    EXPECT_FALSE(driver.moveHeldDrag({0, 10}));
    EXPECT_FALSE(driver.liftHeldDrag());
}

TEST_F(TouchScreenTest, AHeldPullLetGoShortOfTheHeaderOrTakenAwayStartsNothing) {
    const auto header = RefreshHeader::of(*screen->table);
    testing::Driver driver;
    const auto row = screen->table->cellForRowAtIndexPath({0, 1});
    // Past the header's height, back short of it, and let go there.
    ASSERT_TRUE(driver.holdDrag(row, {0, 80}));
    ASSERT_TRUE(driver.moveHeldDrag({0, 30}));
    EXPECT_TRUE(driver.liftHeldDrag());
    EXPECT_EQ(screen->refreshes, 0);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, 0);
    // Past it, and the finger taken away by the system.
    {
        HeldDrag held(window->hitTest({200, rowY(1)}), {200, rowY(1)});
        EXPECT_TRUE(held.moveTo({200, rowY(1) + 80}));
        EXPECT_EQ(header->stateLabel()->text(), "松开刷新");
    }
    EXPECT_EQ(screen->refreshes, 0);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_FALSE(screen->table->isDragging());
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, 0);
}

// A finger held on a row that offers a delete, moving sideways: the row's
// content follows it, as far as the delete button's width, the button
// uncovered at the row's right end as far as the content went; the lift
// settles it open or closed as a whole drag does. A held move mostly up or
// down scrolls the table and slides no row.
TEST_F(TouchScreenTest, AHeldSwipeSlidesTheRowWithTheFingerAndTheLiftSettlesIt) {
    screen->editable = true;
    const double y = rowY(2);
    ASSERT_TRUE(TouchScreen::drag(*window, {250, y}, {150, y}));
    ASSERT_TRUE(screen->table->deleteConfirmationButton());
    const double width = screen->table->deleteConfirmationButton()->frame().width();
    struct Case {
        std::string what;
        bool open;                 // the row shows its button when the finger goes down
        std::vector<Point> moves;  // from where it went down: x in button widths, y in points
        double held;               // how far the row's content is slid while held, in button widths
        Point velocity;            // at the lift
        int openAfter;             // the row open after the lift; -1 for none
        double tableOffset;
    };
    const std::vector<Case> cases = {
        {"held part-way, lifted short of half: closes", false, {{-0.4, 0}}, 0.4, {}, -1, 0},
        {"held on past half, lifted: opens", false, {{-0.3, 0}, {-0.6, 0}}, 0.6, {}, 2, 0},
        {"held past the button: no further than its width", false, {{-2, 0}}, 1, {}, 2, 0},
        {"past the button, then back to the right: closes", false, {{-2, 0}, {0.5, 0}}, 0, {}, -1, 0},
        {"short of half, flicked on to the left: opens", false, {{-0.2, 0}}, 0.2, {-600, 0}, 2, 0},
        {"an open row held a little to the right: stays open", true, {{0.3, 0}}, 0.7, {}, 2, 0},
        {"an open row held back past half: closes", true, {{0.7, 0}}, 0.3, {}, -1, 0},
        {"held mostly upwards: the table scrolls, no row slides", false, {{0.05, -100}}, 0, {}, -1, 100},
    };
    testing::Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen->table->setContentOffset({0, 0});
        screen->table->dismissDeleteConfirmation();
        if (c.open) {
            ASSERT_TRUE(TouchScreen::drag(*window, {250, y}, {150, y}));
        }
        const auto cell = screen->table->cellForRowAtIndexPath({0, 2});
        ASSERT_TRUE(cell);
        const auto at = [&](const Point& move) { return Point{move.x * width, move.y}; };
        ASSERT_TRUE(driver.holdDrag(cell, at(c.moves.front()))) << driver.lastRefusal();
        for (std::size_t i = 1; i < c.moves.size(); ++i) ASSERT_TRUE(driver.moveHeldDrag(at(c.moves[i])));

        // While held: the slide shows, and no button waits for a tap yet.
        EXPECT_DOUBLE_EQ(cell->bounds().x(), c.held * width);
        EXPECT_EQ(screen->table->deleteConfirmationButton(), nullptr);
        EXPECT_FALSE(screen->table->dump().contains("deleteConfirmation"));
        const auto uncovered =
            std::find_if(cell->subviews().begin(), cell->subviews().end(), [](const auto& v) {
                const auto button = std::dynamic_pointer_cast<Button>(v);
                return button && button->currentTitle() == TableView::defaultDeleteTitle();
            });
        // Its left edge on the screen; the screen's right edge where it shows none.
        const double buttonFrom = uncovered == cell->subviews().end()
                                      ? 375
                                      : (*uncovered)->convertRect((*uncovered)->bounds(), nullptr).minX();
        EXPECT_DOUBLE_EQ(buttonFrom, 375 - c.held * width);
        EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, c.tableOffset);

        EXPECT_TRUE(driver.liftHeldDrag(c.velocity));
        EXPECT_EQ(openRow(), c.openAfter);
        EXPECT_DOUBLE_EQ(cell->bounds().x(), c.openAfter == 2 ? width : 0);
        EXPECT_FALSE(screen->table->isSwipingRow());
    }
    EXPECT_TRUE(screen->pans.empty());
    EXPECT_TRUE(screen->deleted.empty());
}

// What a held swipe does not follow goes whole at the lift, as before: a row
// that offers no delete gives it to the screen's pan; a reload while the
// finger is held takes the row from it.
TEST_F(TouchScreenTest, AHeldSwipeARowDoesNotFollowGoesOnWhole) {
    testing::Driver driver;
    const auto row = screen->table->cellForRowAtIndexPath({0, 2});
    EXPECT_FALSE(driver.holdDrag(row, {-120, 0}));
    EXPECT_TRUE(driver.liftHeldDrag());
    EXPECT_EQ(openRow(), -1);
    EXPECT_EQ(screen->pans.size(), 1u);

    screen->editable = true;
    ASSERT_TRUE(driver.holdDrag(row, {-120, 0}));
    screen->table->reloadData();
    EXPECT_FALSE(screen->table->isSwipingRow());
    EXPECT_DOUBLE_EQ(row->bounds().x(), 0);
    EXPECT_FALSE(driver.moveHeldDrag({-100, 0}));
    EXPECT_FALSE(driver.liftHeldDrag());
    EXPECT_EQ(openRow(), -1);
    EXPECT_EQ(screen->pans.size(), 1u);
}

// The swipe slides the row's content aside: the delete button lies in the
// room it leaves at the right end, over none of it, and the content comes
// back when the button is put away.
TEST_F(TouchScreenTest, ASwipedRowSlidesItsContentAsideForTheDeleteButton) {
    screen->editable = true;
    ASSERT_TRUE(TouchScreen::drag(*window, {250, rowY(3)}, {150, rowY(3)}));
    const auto button = screen->table->deleteConfirmationButton();
    ASSERT_TRUE(button);
    const auto cell = std::dynamic_pointer_cast<TableViewCell>(button->superview());
    ASSERT_TRUE(cell);
    const double width = button->frame().width();
    const auto onScreen = [](const View& view) { return view.convertRect(view.bounds(), nullptr); };
    const Rect place = onScreen(*button);
    EXPECT_DOUBLE_EQ(place.maxX(), 375);
    EXPECT_DOUBLE_EQ(place.minX(), 375 - width);
    EXPECT_DOUBLE_EQ(onScreen(*cell->contentView()).minX(), -width);
    EXPECT_DOUBLE_EQ(onScreen(*cell->contentView()).maxX(), place.minX());
    EXPECT_DOUBLE_EQ(onScreen(*cell->textLabel()).minX(), cell->textLabel()->frame().x() - width);
    // The row's mark moved with it, out from under the button, and still works.
    const auto mark = cell->contentView()->subviews().front();
    EXPECT_LE(onScreen(*mark).maxX(), place.minX());
    EXPECT_EQ(cell->dump()["boundsOrigin"], Json::array({width, 0}));

    EXPECT_TRUE(TouchScreen::tap(*window, {100, rowY(3)}));
    EXPECT_EQ(openRow(), -1);
    EXPECT_DOUBLE_EQ(onScreen(*cell->contentView()).minX(), 0);
    EXPECT_FALSE(cell->dump().contains("boundsOrigin"));
    EXPECT_TRUE(TouchScreen::tap(*window, {345, rowY(3)}));
    EXPECT_EQ(screen->marks, 1);
}

}  // namespace
}  // namespace touch_screen_test
}  // namespace kit

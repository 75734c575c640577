#include "kit/widgets/touch_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "kit/widgets/progress_hud.h"
#include "kit/widgets/refresh_header.h"

namespace kit {
namespace touch_screen_test {

// One screen of everything a finger meets, in window coordinates:
//   y   0…50   a button (x 0…100) with a label lying over its left half
//   y  60…90   a slider (x 0…200, values 0…10)
//   y 100…200  a carousel of three items, inside a scroll view holding
//              content 1000 high (y 100…400 of the window)
//   y 400…667  a table of 40 rows 44 high, with a pull-to-refresh header;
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

    int numberOfRowsInSection(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(std::to_string(path.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path.row); }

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

}  // namespace touch_screen_test
}  // namespace kit

/*
 * Puts the test driver to work on a small form and checks that it touches, types, scrolls and
 * reads as a user at the screen could. The fixture stacks a window, a navigation controller and
 * the form, so a driver call has to pass hit-testing, recognisers, the keyboard and alerts before
 * it reaches the form's counters. A refused act returns false and leaves its reason in
 * lastRefusal, and the tests compare that text along with the effect on the form. The application
 * object is shared by the whole process, so the fixture resets it before and after each test.
 */
#include "kit/testing/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/blocking_call.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/progress_hud.h"
#include "kit/widgets/refresh_header.h"

namespace kit::testing {
namespace driver_test {
namespace {

// A screen with a button, a text field and a table of 30 rows.
class Form : public ViewController,
             public TableViewDataSource,
             public TableViewDelegate,
             public TextFieldDelegate {
  public:
    // The controls exist only once the view has loaded, so button, field and table are null until
    // then. The fixture shows the window in SetUp, and the tests use them straight after.
    void viewDidLoad() override {
        button = make<Button>(Rect(20, 100, 100, 44));
        button->setTitle("登录", ControlState::Normal);
        button->addTarget(sharedAs<Form>(), &Form::signClick, ControlEvent::TouchUpInside);
        view()->addSubview(button);

        field = make<TextField>(Rect(20, 160, 200, 35));
        field->placeholder = "手机号";
        field->delegate = sharedAs<Form>();
        view()->addSubview(field);

        table = make<TableView>(Rect(0, 200, 375, 440));
        table->setDataSource(sharedAs<Form>());
        table->setDelegate(sharedAs<Form>());
        view()->addSubview(table);
        table->reloadData();
    }
    // The click is counted before the action runs, so an action that blocks or reports still
    // leaves its tap on record.
    void signClick() {
        ++clicks;
        if (action) action();
    }

    // Rows run from 0 to 29, which makes 30 the first index that tapRow must refuse.
    int numberOfRowsInSection(TableView&, int) override { return 30; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override {
        // A cell is made only when none waits for reuse. The text is set either way, because a
        // reused cell still carries the text of the row it showed before.
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行");
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path.row); }

    // Digits only.
    bool shouldChangeCharactersInRange(TextField&, Range, const std::string& replacement) override {
        // An empty replacement passes, since all_of is true for an empty range. One character
        // outside 0 to 9 turns down the whole replacement, so "12b" fails as a unit.
        return std::all_of(replacement.begin(), replacement.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    }

    std::shared_ptr<Button> button;
    std::shared_ptr<TextField> field;
    std::shared_ptr<TableView> table;
    int clicks = 0;
    std::vector<int> selected;
    // What a tap on the button does besides counting.
    std::function<void()> action;
};

class DriverTest : public TestCase {
  protected:
    // The reset comes first so that the new window does not join state left by an earlier test.
    // The form is a member initialiser and is therefore made before this runs; the navigation
    // controller and the window are made after the reset.
    void SetUp() override {
        Application::shared().reset();
        window = make<Window>();
        nav = make<NavigationController>(form);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { Application::shared().reset(); }

    std::shared_ptr<Form> form = make<Form>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Window> window;
    Driver driver;
};

TEST_F(DriverTest, TapsAButtonFoundByItsTitle) {
    auto found = driver.findByText("登录");
    EXPECT_EQ(found, form->button);  // the title label stands for its button
    EXPECT_TRUE(driver.tapButton("登录"));
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(driver.findByText("没有这个"), nullptr);
    EXPECT_FALSE(driver.tapText("没有这个"));
}

// A wait or a write in an action is a frozen screen on a busy phone, however
// quick it is here: each is an error the moment the tap makes it, naming the
// action's code.
TEST_F(DriverTest, AnActionThatBlocksIsAnErrorWhateverItsLength) {
    std::vector<std::string> errors;
    // The reporter is called while the tap's action runs, so the vector is already filled when
    // tapButton returns.
    BlockingCall::setReport([&errors](const std::string& error) { errors.push_back(error); });
    const struct {
        const char* name;
        std::function<void()> action;
        const char* kind;
    } cases[] = {
        {"a second's wait", [] { Clock::current().sleep(1); }, "(a sleep)"},
        {"a durable write", [] { (void)files::writeFileDurably(Sandbox::current().documents() / "x", "x"); },
         "(a file synced)"},
    };
    for (const auto& planted : cases) {
        // Cleared for each case, so that the size of exactly one below speaks for this case's tap
        // and not for the one before.
        errors.clear();
        form->action = planted.action;
        ASSERT_TRUE(driver.tapButton("登录")) << planted.name;
        ASSERT_EQ(errors.size(), 1u) << planted.name;
        EXPECT_NE(errors[0].find(planted.kind), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("driver_test.cpp"), std::string::npos) << errors[0];
    }
    BlockingCall::setReport(nullptr);
}

TEST_F(DriverTest, RefusesTapsAUserCouldNotMake) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> restore;
        std::string reason;
    };
    // The form's own view is the button's ancestor. The last two cases spoil it instead of the
    // button, and the reason then says "inside a ..." where the button's own state would give a
    // bare word such as "hidden".
    auto container = form->view();
    const Case cases[] = {
        {"hidden", [&] { form->button->hidden = true; }, [&] { form->button->hidden = false; }, "hidden"},
        {"transparent", [&] { form->button->alpha = 0; }, [&] { form->button->alpha = 1; }, "transparent"},
        {"disabled", [&] { form->button->setEnabled(false); }, [&] { form->button->setEnabled(true); },
         "disabled"},
        {"hidden ancestor", [&] { container->hidden = true; }, [&] { container->hidden = false; },
         "inside a hidden UIView"},
        {"no interaction up the chain", [&] { container->userInteractionEnabled = false; },
         [&] { container->userInteractionEnabled = true; }, "inside a view that takes no touches"},
    };
    // Each case spoils one thing, asks, taps and restores. Without the restore the next case would
    // meet two obstacles and could get the wrong reason. canTouch only asks, and tap has to agree
    // with it.
    for (const auto& c : cases) {
        c.spoil();
        std::string reason;
        EXPECT_FALSE(driver.canTouch(*form->button, &reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_FALSE(driver.tap(form->button)) << c.name;
        c.restore();
    }
    // Five refused taps leave the count at 0, so a refusal delivers nothing to the button.
    EXPECT_EQ(form->clicks, 0);
    EXPECT_TRUE(driver.tap(form->button));
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(DriverTest, BlockingHUDCoversTheScreenUntilHidden) {
    auto hud = ProgressHUD::showHUDAddedTo(form->view(), true);
    hud->labelText = "加载中...";
    std::string reason;
    EXPECT_FALSE(driver.canTouch(*form->button, &reason));
    EXPECT_EQ(reason, "covered by a ProgressHUD");
    EXPECT_FALSE(driver.tap(form->button));
    // The HUD was added to the form's view, so it lies over the table and the field too, and row
    // taps and typing fail like the button's tap.
    EXPECT_FALSE(driver.tapRow(form->table, 0));
    EXPECT_FALSE(driver.type(form->field, "1"));

    const HUDState state = driver.hud();
    EXPECT_TRUE(state.shown);
    EXPECT_TRUE(state.blocking);
    EXPECT_EQ(state.label, "加载中...");
    EXPECT_EQ(state.mode, ProgressHUDMode::Indeterminate);

    hud->userInteractionEnabled = false;  // a HUD that lets touches through
    EXPECT_TRUE(driver.tap(form->button));
    // Blocking is switched on again before the HUD is hidden. Otherwise the last tap could get
    // through because of the flag and would prove nothing about hiding.
    hud->userInteractionEnabled = true;
    // The hiding is animated, yet no time is advanced before the next checks: the driver counts
    // the HUD as gone at once.
    hud->hide(true);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_TRUE(driver.tap(form->button));
    // One click came through the HUD that let touches pass and one after it was hidden; the
    // blocked tap added none.
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(DriverTest, AScreenBeingPresentedCoversThePresenter) {
    auto cover = make<ViewController>();
    form->presentViewController(cover, true);
    EXPECT_FALSE(driver.tap(form->button));  // the presented view lies over it while it slides in
    // During the slide the button is still in the window and the tap is refused. After the full
    // transition it cannot even be found, which is a different outcome for a test that searches by
    // title.
    driver.advance(ViewController::transitionDuration);
    EXPECT_EQ(driver.findButton("登录"), nullptr);  // the presenter's view has left the window
    // Dismissed without animation, so the form is back in the window and can be tapped with no
    // time advanced.
    cover->dismissViewController(false);
    EXPECT_TRUE(driver.tapButton("登录"));
}

TEST_F(DriverTest, TapsOnATableSelectRowsUnlessARecognizerTakesThem) {
    // A cell's label takes no touches: the tap lands on the cell.
    EXPECT_TRUE(driver.tapText("第2行"));
    EXPECT_TRUE(driver.tapRow(form->table, 25));  // scrolled into view first
    EXPECT_EQ(form->selected, (std::vector<int>{2, 25}));
    EXPECT_FALSE(driver.tapRow(form->table, 30));  // past the count

    int taps = 0;
    auto recognizer = make<TapGestureRecognizer>();
    recognizer->addAction([&](GestureRecognizer&) { ++taps; });
    // The recogniser sits on the form's view, an ancestor of both the table and the button, so it
    // competes for touches on either.
    form->view()->addGestureRecognizer(recognizer);
    // The driver answers true because the touch was delivered, although no row gets selected. A
    // true answer alone does not prove a selection; the size check below does that.
    EXPECT_TRUE(driver.tapRow(form->table, 25));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(form->selected.size(), 2u);   // the recogniser cancelled the touch
    EXPECT_TRUE(driver.tap(form->button));  // a button's own action still wins
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(taps, 1);

    // With this off the touch goes to both sides: the recogniser counts its second tap and row 3
    // is selected as well.
    recognizer->cancelsTouchesInView = false;
    EXPECT_TRUE(driver.tapRow(form->table, 3));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(form->selected.back(), 3);
}

TEST_F(DriverTest, TypesThroughTheFieldsFilter) {
    auto field = std::dynamic_pointer_cast<TextField>(driver.findByText("手机号"));  // by placeholder
    ASSERT_EQ(field, form->field);
    // The characters go in one by one: 1 and 3 pass, a is turned down, 8 passes. The call still
    // answers true because the text changed.
    EXPECT_TRUE(driver.type(field, "13a8"));
    EXPECT_EQ(field->text(), "138");  // each character offered to the filter
    // A paste is offered to the filter as one piece, so the single b keeps 1 and 2 out as well,
    // and the call answers false.
    EXPECT_FALSE(driver.paste(field, "12b"));
    EXPECT_EQ(field->text(), "138");
    EXPECT_TRUE(driver.paste(field, "0011"));
    EXPECT_EQ(field->text(), "1380011");
    // The search by text matches what a field holds; earlier the empty field was found by its
    // placeholder.
    EXPECT_EQ(driver.findByText("1380011"), field);
    EXPECT_TRUE(field->isFirstResponder());
}

class Searcher : public SearchBarDelegate {
  public:
    void searchBarSearchButtonClicked(SearchBar& bar) override { searches.push_back(bar.text()); }
    std::vector<std::string> searches;
};

TEST_F(DriverTest, TypesIntoASearchBarAndSearches) {
    auto searcher = std::make_shared<Searcher>();
    auto bar = make<SearchBar>(Rect(0, 50, 255, 40));
    bar->delegate = searcher;
    form->view()->addSubview(bar);
    EXPECT_FALSE(driver.search(bar));  // not editing yet
    // Typing taps the bar first, which starts the editing that the search key needs. That is why
    // the same search call is refused above and works below.
    EXPECT_TRUE(driver.type(bar, "abc"));
    EXPECT_TRUE(driver.search(bar));
    EXPECT_EQ(searcher->searches, (std::vector<std::string>{"abc"}));
}

TEST_F(DriverTest, PullsAndLoadsMoreOnlyThroughTheUsersGesture) {
    int refreshes = 0;
    int loads = 0;
    RefreshHeader::attach(*form->table, [&] { ++refreshes; });
    auto footer = LoadMoreFooter::attach(*form->table, [&] { ++loads; });
    EXPECT_TRUE(driver.pullToRefresh(form->table));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(driver.loadMore(form->table));
    EXPECT_EQ(loads, 1);
    // Once the footer has been told there is no more data, the same gesture no longer starts a
    // load. The driver reports that as a refusal, and the count stays at 1.
    footer->endRefreshingWithNoMoreData();
    EXPECT_FALSE(driver.loadMore(form->table));
    EXPECT_EQ(driver.lastRefusal(), "the load-more footer did not start");
    EXPECT_EQ(loads, 1);
    // This scroll view has neither a refresh header nor a place in a window, so a pull has nothing
    // to start.
    auto bare = make<ScrollView>(Rect(0, 0, 10, 10));
    EXPECT_FALSE(driver.pullToRefresh(bare));
}

TEST_F(DriverTest, AnswersAlertsByIndexOrTitle) {
    // Both alerts carry the same title, text and buttons, so only the order of showing decides
    // which one an answer reaches.
    auto first = make<AlertView>("登录提示", "请先登录！", std::weak_ptr<AlertViewDelegate>(), "确定",
                                 std::vector<std::string>{"取消"});
    auto second = make<AlertView>("登录提示", "请先登录！", std::weak_ptr<AlertViewDelegate>(), "确定",
                                  std::vector<std::string>{"取消"});
    first->show();
    second->show();
    EXPECT_EQ(driver.alerts().size(), 2u);
    EXPECT_FALSE(driver.tapAlertButton("没有"));
    // The alert has two buttons with indices 0 and 1, so 2 is just past the end.
    EXPECT_FALSE(driver.tapAlertButton(2));
    // The answer goes to the alert shown last. It closes second and leaves first for the tap by
    // index that follows.
    EXPECT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(driver.tapAlertButton(0));
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_FALSE(driver.tapAlertButton(0));
}

TEST_F(DriverTest, ReadsTheControllerTreeAndTheViewTree) {
    form->setTitle("登录");
    auto presented = make<NavigationController>(make<ViewController>());
    // Without animation the presented root has already appeared when the tree is read; the
    // "appeared" check below relies on that.
    nav->presentViewController(presented, false);
    const Json tree = driver.controllerTree();
    // The kit's own classes go by their UIKit names in the tree, while a subclass such as Form
    // shows its own. Path checks have to allow for both.
    EXPECT_EQ(tree["class"], "UINavigationController");
    EXPECT_EQ(tree["stack"][0]["class"], "Form");
    EXPECT_EQ(tree["stack"][0]["title"], "登录");
    EXPECT_EQ(tree["presented"]["class"], "UINavigationController");
    EXPECT_EQ(tree["presented"]["stack"][0]["class"], "UIViewController");
    EXPECT_EQ(tree["presented"]["stack"][0]["appearance"], "appeared");

    const Json views = driver.dumpViews();
    EXPECT_EQ(views["class"], "UIWindow");
    EXPECT_FALSE(views["subviews"].empty());
}

TEST_F(DriverTest, ARootViewLimitsTheSearch) {
    // This view never joins the window, so the fixture's driver does not see it and the scoped one
    // sees nothing else.
    auto other = make<View>(Rect(0, 0, 100, 100));
    auto label = make<Label>();
    label->setText("登录");
    other->addSubview(label);
    Driver scoped(other);
    // The label itself is returned because no button holds it. The form's title label with the
    // same text gives its button instead.
    EXPECT_EQ(scoped.findByText("登录"), label);
    EXPECT_EQ(scoped.findByClass("UIButton"), nullptr);
    EXPECT_EQ(driver.findByClass("UIButton"), form->button);
}

TEST_F(DriverTest, PansThroughTheDeepestRecognisersUnderTheFinger) {
    // The states pile up, while translation and velocity are overwritten by each report and so
    // hold the values of the last one.
    struct Log {
        std::vector<GestureRecognizerState> states;
        Point translation;
        Point velocity;
    };
    // The returned action keeps a reference to the log, so the log must outlive the pans. The cast
    // to a pan recogniser is unchecked: use this only for actions added to a PanGestureRecognizer.
    auto record = [](Log& log) {
        return [&log](GestureRecognizer& recognizer) {
            auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
            log.states.push_back(pan.state());
            log.translation = pan.translationInView(nullptr);
            log.velocity = pan.velocityInView(nullptr);
        };
    };
    Log page;
    Log onButton;
    auto pagePan = make<PanGestureRecognizer>();
    pagePan->addAction(record(page));
    form->view()->addGestureRecognizer(pagePan);

    // A field has no recogniser of its own: the page's takes the pan.
    EXPECT_TRUE(driver.pan(form->field, {120, 0}, {300, 0}, 3));
    using S = GestureRecognizerState;
    // Three steps give five reports: one Began, three Changed and one Ended.
    EXPECT_EQ(page.states, (std::vector<S>{S::Began, S::Changed, S::Changed, S::Changed, S::Ended}));
    EXPECT_EQ(page.translation, (Point{120, 0}));
    EXPECT_EQ(page.velocity, (Point{300, 0}));

    // A recogniser nearer the finger takes it instead.
    auto buttonPan = make<PanGestureRecognizer>();
    buttonPan->addAction(record(onButton));
    form->button->addGestureRecognizer(buttonPan);
    page.states.clear();
    EXPECT_TRUE(driver.pan(form->button, {-40, 10}));
    // No step count was given here; three reports fit a single step by the same sum, 1 + 2.
    EXPECT_EQ(onButton.states.size(), 3u);
    EXPECT_TRUE(page.states.empty());

    // Refused where a user could not touch, and nothing without a recogniser.
    form->field->hidden = true;
    EXPECT_FALSE(driver.pan(form->field, {120, 0}));
    // The recogniser is switched off before the field is shown again, so the next refusal can only
    // come from the missing recogniser and not from the hidden field.
    pagePan->enabled = false;
    form->field->hidden = false;
    EXPECT_FALSE(driver.pan(form->field, {120, 0}));
    EXPECT_TRUE(page.states.empty());
}

TEST_F(DriverTest, TouchesOnlyThePartOfAViewInsideEveryAncestor) {
    // A panel 240 points tall; hit-testing reaches none of its subviews beyond
    // that, whether or not it clips them.
    auto panel = make<View>(Rect(0, 120, 375, 240));
    form->view()->addSubview(panel);
    // It starts at 242 in a panel 240 tall, so not one point of it can be reached.
    auto below = make<TextField>(Rect(20, 242, 200, 30));
    // It spans 225 to 255 in the panel, so its centre, at 240, falls on the panel's bottom edge. A
    // tap has to aim at the part from 225 to 240 instead of at the centre.
    auto straddling = make<Button>(Rect(240, 225, 100, 30));
    straddling->setTitle("下一步", ControlState::Normal);
    int taps = 0;
    straddling->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    panel->addSubview(below);
    panel->addSubview(straddling);

    // Run with and without clipping, since a view that is drawn beyond its parent is no easier to
    // touch than one that is cut off.
    for (const bool clips : {false, true}) {
        panel->clipsToBounds = clips;
        EXPECT_FALSE(driver.type(below, "1")) << clips;
        EXPECT_EQ(driver.lastRefusal(), "outside its parent UIView") << clips;
        std::string reason;
        EXPECT_FALSE(driver.canTouch(*below, &reason));
        EXPECT_EQ(reason, "outside its parent UIView");
    }
    EXPECT_EQ(below->text(), "");
    EXPECT_FALSE(below->isFirstResponder());

    // The 15 points of the button inside the panel take the tap.
    EXPECT_TRUE(driver.tap(straddling)) << driver.lastRefusal();
    EXPECT_EQ(taps, 1);
    // A tap that succeeds clears the reason left by the refusals before it, so an empty string can
    // be read as success.
    EXPECT_EQ(driver.lastRefusal(), "");

    // Deeper down, the view names the ancestor it lies outside of.
    auto box = make<View>(Rect(0, 200, 100, 100));
    panel->addSubview(box);
    // In the panel it starts at 200 + 50 = 250, beyond 240, though it fits in the box at 50 to 90
    // of 100. The obstacle is thus the grandparent, and the reason says "enclosing" and not
    // "parent".
    auto deep = make<Button>(Rect(0, 50, 100, 40));  // inside the box, below the panel
    box->addSubview(deep);
    EXPECT_FALSE(driver.tap(deep));
    EXPECT_EQ(driver.lastRefusal(), "outside an enclosing UIView");
}

TEST_F(DriverTest, NamesWhatCoversTheCentreOfAView) {
    struct Case {
        const char* name;
        // Builds a new cover for each case, so no frame or flag is carried over from one case to
        // the next.
        std::function<std::shared_ptr<View>()> make;
        bool tapped;
        std::string reason;
    };
    // The button covers (20, 100) to (120, 144), so its centre is (70, 122). A cover that starts
    // at 121 hides that point; a strip that ends at 110 does not.
    const Case cases[] = {
        {"a label takes no touches", [] { return make<Label>(Rect(20, 100, 100, 44)); }, true, ""},
        {"an image view that takes touches",
         [] {
             auto image = make<ImageView>(Rect(0, 90, 200, 60));
             // An image view takes no touches by default in UIKit, and without this line the tap
             // would pass through it like the label's.
             image->userInteractionEnabled = true;
             return std::static_pointer_cast<View>(image);
         },
         false, "covered by a UIImageView"},
        {"the lower half, over the centre", [] { return make<View>(Rect(20, 121, 100, 23)); }, false,
         "covered by a UIView"},
        {"the top strip, off the centre", [] { return make<View>(Rect(20, 100, 100, 10)); }, true, ""},
        {"a hidden cover",
         [] {
             auto cover = make<View>(Rect(20, 100, 100, 44));
             cover->hidden = true;
             return cover;
         },
         true, ""},
    };
    for (const auto& c : cases) {
        auto cover = c.make();
        form->view()->addSubview(cover);
        // The clicks add up over the cases, so each one is judged by the difference and not by the
        // total.
        const int before = form->clicks;
        EXPECT_EQ(driver.tap(form->button), c.tapped) << c.name;
        EXPECT_EQ(driver.lastRefusal(), c.reason) << c.name;
        EXPECT_EQ(form->clicks - before, c.tapped ? 1 : 0) << c.name;
        // Removed before the next round, or the button would lie under two covers and the reason
        // could name the wrong one.
        cover->removeFromSuperview();
    }
}

TEST_F(DriverTest, TapsTheFreeSpaceBesideTheFields) {
    // A form's background control lies behind its field: its centre is covered.
    auto panel = make<View>(Rect(0, 64, 375, 100));
    form->view()->addSubview(panel);
    auto background = make<Control>(Rect(0, 0, 375, 100));
    int touches = 0;
    background->addAction([&](Control&) { ++touches; }, ControlEvent::TouchUpInside);
    panel->addSubview(background);
    // The field fills 0 to 60 and the background's centre is at 50, so a tap aimed at the
    // background meets the field. The free space is the strip from 60 to 100.
    auto field = make<TextField>(Rect(0, 0, 375, 60));
    panel->addSubview(field);
    EXPECT_FALSE(driver.tap(background));
    EXPECT_EQ(driver.lastRefusal(), "covered by a UITextField");

    EXPECT_TRUE(driver.tapFreeSpace(panel)) << driver.lastRefusal();
    // The driver was given the panel, but the touch fell through to the background control that
    // fills it, which is where it is counted.
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(field->isFirstResponder());

    // At 100 points the field is as tall as the panel and the free strip is gone. The driver then
    // refuses and does not tap the field instead.
    field->setFrame(Rect(0, 0, 375, 100));  // nothing free is left
    EXPECT_FALSE(driver.tapFreeSpace(panel));
    EXPECT_EQ(driver.lastRefusal(), "no free space");
    EXPECT_EQ(touches, 1);
}

class DragCounter : public ScrollViewDelegate {
  public:
    // A finger's drag begins with this call, so the count tells a scroll by dragging from an
    // offset set in code.
    void scrollViewWillBeginDragging(ScrollView&) override { ++drags; }
    int drags = 0;
};

TEST_F(DriverTest, ScrollsToAControlBelowTheFoldAsAFingerWould) {
    auto counter = std::make_shared<DragCounter>();
    auto scroller = make<ScrollView>(Rect(0, 100, 375, 200));
    scroller->setContentSize({375, 1000});
    scroller->setDelegate(counter);
    form->view()->addSubview(scroller);
    auto reachable = make<Button>(Rect(20, 800, 100, 44));
    auto pastTheEnd = make<Button>(Rect(20, 1010, 100, 44));  // beyond the content: no drag gets there
    int taps = 0;
    reachable->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    pastTheEnd->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    scroller->addSubview(reachable);
    scroller->addSubview(pastTheEnd);

    EXPECT_TRUE(driver.tap(reachable)) << driver.lastRefusal();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(counter->drags, 1);  // dragged, not set from code
    // The button's foot is at 800 + 44 = 844, and 844 - 200 of visible height gives 644.
    EXPECT_EQ(scroller->contentOffset(),
              (Point{0, 644}));  // just far enough: the button's foot at the bottom

    EXPECT_FALSE(driver.tap(pastTheEnd));
    EXPECT_EQ(driver.lastRefusal(), "below the fold of UIScrollView");
    // The content ends the scrolling at 1000 - 200 = 800, while this button would need 1010 + 44 -
    // 200 = 854. The refused tap still leaves the view scrolled to where the drag stopped.
    EXPECT_EQ(scroller->contentOffset(), (Point{0, 800}));  // as far as the content goes
    EXPECT_EQ(taps, 1);

    // Nothing scrolls a view whose scrolling is off.
    scroller->setContentOffset({0, 0});
    // The offset was just put back to 0, so the check below shows that the refused tap moved
    // nothing.
    scroller->scrollEnabled = false;
    EXPECT_FALSE(driver.tap(reachable));
    EXPECT_EQ(driver.lastRefusal(), "below the fold of UIScrollView");
    EXPECT_EQ(scroller->contentOffset(), (Point{0, 0}));

    // A scroll view longer than its parent shows only the parent's part: the
    // drag brings the button just into that part.
    auto panel = make<View>(Rect(0, 320, 375, 100));
    form->view()->addSubview(panel);
    // It is 150 tall in a panel of 100, so its last 50 points are never on show.
    auto longer = make<ScrollView>(Rect(0, 0, 375, 150));
    longer->setContentSize({375, 400});
    panel->addSubview(longer);
    auto low = make<Button>(Rect(20, 110, 100, 30));
    low->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    longer->addSubview(low);
    EXPECT_TRUE(driver.tap(low)) << driver.lastRefusal();
    // The button's foot is at 110 + 30 = 140, and 140 - 100 of the panel gives 40. Measured
    // against the scroll view's own 150 points it would seem visible with no drag at all.
    EXPECT_EQ(longer->contentOffset(), (Point{0, 40}));
    EXPECT_EQ(taps, 2);
}

TEST_F(DriverTest, TheKeyboardCoversTheBottomOfTheScreenWhileItShows) {
    // It starts at x 200, clear of the scroller, which is 180 wide, so only the keyboard can get
    // in its way.
    auto low = make<Button>(Rect(200, 560, 100, 44));  // under the keyboard's top (667 - 216 = 451)
    form->view()->addSubview(low);
    auto scroller = make<ScrollView>(Rect(0, 300, 180, 300));
    scroller->setContentSize({180, 600});
    form->view()->addSubview(scroller);
    auto inScroller = make<Button>(Rect(20, 220, 100, 44));  // at 520 on the screen
    scroller->addSubview(inScroller);
    // Asked before the keyboard comes up, so that the refusal further down can be put down to the
    // keyboard alone.
    EXPECT_TRUE(driver.canTouch(*low));

    ASSERT_TRUE(driver.type(form->field, "1"));
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_FALSE(driver.tap(low));
    EXPECT_EQ(driver.lastRefusal(), "covered by the keyboard");
    // A person drags the content up above the keyboard.
    EXPECT_TRUE(driver.tap(inScroller)) << driver.lastRefusal();
    // On the screen the button's foot is at 300 + 220 + 44 = 564, and 564 - 451 gives 113. The
    // content allows up to 600 - 300 = 300, so there is room for that drag.
    EXPECT_EQ(scroller->contentOffset(), (Point{0, 113}));  // its foot at the keyboard's top

    form->field->resignFirstResponder();  // the keyboard goes
    EXPECT_TRUE(driver.tap(low));
}

class NoFocus : public TextFieldDelegate {
  public:
    // The veto lets the touch land on the field but keeps it from becoming first responder, which
    // separates a missing keyboard from a refused touch.
    bool textFieldShouldBeginEditing(TextField&) override { return false; }
};

TEST_F(DriverTest, TypesOnlyWhatTheKeyboardHasKeysFor) {
    struct Case {
        KeyboardType kind;
        std::string text;
        // Empty for a case that should succeed; the loop derives the expected answer, text and
        // focus from that.
        std::string refusal;
    };
    const Case cases[] = {
        {KeyboardType::NumberPad, "abc", "no key for \"a\" on the numberPad keyboard"},
        {KeyboardType::NumberPad, "3.5", "no key for \".\" on the numberPad keyboard"},
        {KeyboardType::DecimalPad, "3.5", ""},
        {KeyboardType::PhonePad, "+86 1", "no key for \" \" on the phonePad keyboard"},
        {KeyboardType::EmailAddress, "张a@b.cn", ""},
    };
    for (const auto& c : cases) {
        auto field = make<TextField>(Rect(20, 68, 200, 30));
        field->keyboardType = c.kind;
        form->view()->addSubview(field);
        // The whole text is checked for keys before the field is tapped. "3.5" on the number pad
        // therefore leaves not even the 3, and the field gets no focus. The reason names the first
        // character that has no key, such as the space in "+86 1".
        EXPECT_EQ(driver.type(field, c.text), c.refusal.empty()) << c.text;
        EXPECT_EQ(driver.lastRefusal(), c.refusal) << c.text;
        EXPECT_EQ(field->text(), c.refusal.empty() ? c.text : "") << c.text;  // nothing typed at all
        EXPECT_EQ(field->isFirstResponder(), c.refusal.empty()) << c.text;
        // A paste brings any text, as the phone allows.
        EXPECT_TRUE(driver.paste(field, "abc")) << c.text;
        field->removeFromSuperview();
    }
}

// A text view's delegate that ends the editing on the return key, and takes
// at most `most` characters.
class EndsOnReturn : public TextViewDelegate {
  public:
    // On return the delegate gives up the focus and answers false, so the keyboard goes and no
    // line break is inserted. For other text the sum of the two sizes decides: with "abc" in
    // place, 3 + 1 is over 3 and "d" is turned down.
    bool shouldChangeTextInRange(TextView& textView, Range, const std::string& replacement) override {
        if (replacement == "\n") {
            textView.resignFirstResponder();
            return false;
        }
        return textView.text().size() + replacement.size() <= most;
    }
    std::size_t most = 3;
};

// Typing that reaches the input but changes nothing answers false with its
// reason, apart from the refusals of the touch; the return key of a text
// view counts when it breaks the line or takes the keyboard away.
TEST_F(DriverTest, TextThatChangesNothingAndATextViewsReturnKey) {
    auto ender = std::make_shared<EndsOnReturn>();
    auto note = make<TextView>(Rect(20, 250, 200, 80));
    note->setDelegate(ender);
    form->view()->addSubview(note);
    // The return key does not tap the view first, as typing does, so it is refused until something
    // has given the view the focus.
    EXPECT_FALSE(driver.pressReturn(note));
    EXPECT_EQ(driver.lastRefusal(), "not the first responder");
    ASSERT_TRUE(driver.type(note, "abc")) << driver.lastRefusal();
    EXPECT_FALSE(driver.type(note, "d"));
    // The touch and the focus were fine and only the delegate said no, so the reason is this
    // constant and not a text about covers or the keyboard.
    EXPECT_EQ(driver.lastRefusal(), Driver::kUnchanged);
    EXPECT_FALSE(driver.paste(note, "de"));
    EXPECT_EQ(driver.lastRefusal(), Driver::kUnchanged);
    // Counts as done although the text stays "abc", because the keyboard went away.
    EXPECT_TRUE(driver.pressReturn(note)) << driver.lastRefusal();
    EXPECT_FALSE(note->isFirstResponder());
    EXPECT_EQ(note->text(), "abc");

    // Without a delegate the key breaks the line and the keyboard stays.
    note->setDelegate({});
    // The note lost the focus above, and this call brings it back, which the return key below
    // depends on. It also takes off the c, so the line break makes "ab\n".
    ASSERT_TRUE(driver.deleteBackward(note)) << driver.lastRefusal();
    EXPECT_TRUE(driver.pressReturn(note)) << driver.lastRefusal();
    EXPECT_EQ(note->text(), "ab\n");
    EXPECT_TRUE(note->isFirstResponder());

    EXPECT_FALSE(driver.deleteBackward(form->field));  // nothing to delete
    EXPECT_EQ(driver.lastRefusal(), Driver::kUnchanged);
}

TEST_F(DriverTest, TypesOnlyIntoTheFirstResponderATapMade) {
    auto refuser = std::make_shared<NoFocus>();
    auto unfocusable = make<TextField>(Rect(20, 68, 200, 30));
    unfocusable->delegate = refuser;
    auto readOnly = make<TextView>(Rect(20, 250, 200, 80));
    // A text view that cannot be edited accepts the tap but brings up no keyboard, so it gives the
    // same reason as the field whose delegate refuses.
    readOnly->editable = false;
    form->view()->addSubview(unfocusable);
    form->view()->addSubview(readOnly);
    EXPECT_FALSE(driver.type(unfocusable, "1"));
    EXPECT_EQ(driver.lastRefusal(), "the tap gave it no keyboard");
    EXPECT_FALSE(driver.paste(unfocusable, "1"));
    EXPECT_EQ(unfocusable->text(), "");
    EXPECT_FALSE(driver.type(readOnly, "1"));
    EXPECT_EQ(driver.lastRefusal(), "the tap gave it no keyboard");
    EXPECT_EQ(readOnly->text(), "");

    // A field the screen focused itself takes the keys without a tap, even out of reach.
    form->field->hidden = true;
    // The focus is set from code because a hidden field could not be tapped. Typing skips the
    // touch for a view that already has the focus.
    ASSERT_TRUE(form->field->becomeFirstResponder());
    EXPECT_TRUE(driver.type(form->field, "12"));
    EXPECT_EQ(form->field->text(), "12");
    // The focus is still with the form's field, so the key press does not go to another view.
    EXPECT_FALSE(driver.pressReturn(unfocusable));
    EXPECT_EQ(driver.lastRefusal(), "not the first responder");
}

TEST_F(DriverTest, AnAlertsFieldsAndButtonsAreTheOnesItShows) {
    auto plain = make<AlertView>("还款", "请输入交易密码", std::weak_ptr<AlertViewDelegate>(), "取消",
                                 std::vector<std::string>{"确定"});
    plain->show();
    EXPECT_FALSE(driver.typeInAlertField(0, "123"));
    EXPECT_EQ(driver.lastRefusal(), "the alert shows no field 0");
    EXPECT_FALSE(driver.type(plain->textFieldAtIndex(0), "123"));
    // The alert lies over the screen.
    EXPECT_FALSE(driver.tap(form->button));
    EXPECT_EQ(driver.lastRefusal(), "covered by a UIAlertView \"还款\"");
    EXPECT_FALSE(driver.type(form->field, "1"));
    EXPECT_EQ(driver.lastRefusal(), "covered by a UIAlertView \"还款\"");

    // A field made for another style does not show.
    plain->alertViewStyle = AlertViewStyle::PlainTextInput;
    // Fetched while the style shows a text field and kept over the change back. The test then
    // holds a field that the alert no longer displays, and typing into it is refused with a reason
    // of its own.
    auto stale = plain->textFieldAtIndex(0);
    plain->alertViewStyle = AlertViewStyle::Default;
    EXPECT_FALSE(driver.type(stale, "1"));
    EXPECT_EQ(driver.lastRefusal(), "a field the alert's style does not show");
    // Closed before the next alert is shown, so that the secure one is alone in front when its
    // field is typed into.
    EXPECT_TRUE(driver.tapAlertButton("取消"));

    auto secure = make<AlertView>("还款", "请输入交易密码", std::weak_ptr<AlertViewDelegate>(), "取消",
                                  std::vector<std::string>{"确定"});
    secure->alertViewStyle = AlertViewStyle::SecureTextInput;
    secure->show();
    EXPECT_TRUE(driver.typeInAlertField(0, "123456")) << driver.lastRefusal();
    EXPECT_EQ(secure->textAtIndex(0), "123456");
    EXPECT_TRUE(secure->textFieldAtIndex(0)->isFirstResponder());  // the tap focused it
    // The secure style shows one field, so index 1 is already past the end.
    EXPECT_FALSE(driver.typeInAlertField(1, "1"));
    EXPECT_EQ(driver.lastRefusal(), "the alert shows no field 1");

    // Only the front-most alert takes touches.
    auto newer = make<AlertView>("提示", "网络不给力", std::weak_ptr<AlertViewDelegate>(), "确定");
    newer->show();
    EXPECT_FALSE(driver.type(secure->textFieldAtIndex(0), "7"));
    EXPECT_EQ(driver.lastRefusal(), "covered by a UIAlertView \"提示\"");
    // The first tap closes the newer alert, whose only button has this title. The second finds the
    // same title on the secure alert behind it, and after that the form can be touched again.
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_TRUE(driver.tap(form->button));
}

}  // namespace
}  // namespace driver_test
}  // namespace kit::testing

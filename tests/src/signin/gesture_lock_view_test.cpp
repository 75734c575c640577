/*
 * Checks how the gesture pad lays out its nodes, turns touches into a passcode and reports it. The
 * fixture puts a pad in a plain view with a recording delegate; strokes go in through the driver
 * or as direct touch calls, and the tests compare the reports, the selection and the drawn line
 * that result. A gesture that takes a node gives a begin report with that first node, then an end
 * or cancel report with the whole list, and leaves the pad idle. Node positions need a layout
 * first, which nodeCentre() runs itself.
 */
#include "signin/gesture_lock_view.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "kit/ui/window.h"
#include "src/signin/gesture_strokes.h"

namespace mw {
namespace gesture_lock_view_test {
namespace {

using testing::drawGesture;
using testing::nodeCentre;

// Writes down every report the pad sends, in order.
class RecordingPadDelegate : public GestureLockViewDelegate {
  public:
    // Filled from brace lists in field order (kind, passcode, selected count), so moving a field
    // here changes what the three callbacks store.
    struct Report {
        std::string kind;
        std::string passcode;
        // Whether the nodes still showed as selected when the report came.
        int selectedShown = 0;
    };
    std::vector<Report> reports;

    void gestureLockViewDidBeginWithPasscode(GestureLockView& pad, const std::string& passcode) override {
        reports.push_back({"begin", passcode, selectedCount(pad)});
    }
    void gestureLockViewDidEndWithPasscode(GestureLockView& pad, const std::string& passcode) override {
        reports.push_back({"end", passcode, selectedCount(pad)});
    }
    void gestureLockViewDidCanceledWithPasscode(GestureLockView& pad, const std::string& passcode) override {
        reports.push_back({"cancel", passcode, selectedCount(pad)});
    }

  private:
    // Runs inside the callback and so sees the pad at the moment of the report. Counting after the
    // stroke would give 0, because the pad drops its selection once the end report is out.
    static int selectedCount(GestureLockView& pad) {
        int count = 0;
        for (const auto& node : pad.buttons()) count += node->isSelected() ? 1 : 0;
        return count;
    }
};

// A pad as the lock screens place it on a 320 x 568 view: a 224-point square
// of nine 60-point nodes, 22 points apart.
class GesturePadTest : public kit::testing::TestCase {
  protected:
    GesturePadTest() {
        window->addSubview(pad);
        // Top, left, bottom, right. 568 - 314 - 30 and 320 - 48 - 48 both leave 224, and (224 - 3
        // * 60) / 2 is the 22-point gap.
        pad->setContentInsets(kit::EdgeInsets{314, 48, 30, 48});
        pad->setDelegate(delegate);
    }

    // Flattens the reports to strings such as "end:4,8", so one comparison covers their number,
    // order and content.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& report : delegate->reports) out.push_back(report.kind + ":" + report.passcode);
        return out;
    }

    std::shared_ptr<kit::View> window = kit::make<kit::View>(kit::Rect(0, 0, 320, 568));
    std::shared_ptr<GestureLockView> pad = kit::make<GestureLockView>(kit::Rect(0, -80, 320, 568));
    // Held here for the whole test, as the pad's own reference to its delegate is a weak one.
    std::shared_ptr<RecordingPadDelegate> delegate = std::make_shared<RecordingPadDelegate>();
    // Must stay below window: members are initialised in declaration order, and the driver is
    // built from it.
    kit::testing::Driver driver{window};
};

TEST_F(GesturePadTest, DefaultsAndLayoutFillTheContentAreaWithEvenGaps) {
    auto bare = kit::make<GestureLockView>(kit::Rect(0, 0, 200, 200));
    EXPECT_EQ(bare->numberOfGestureNodes(), 9u);
    EXPECT_EQ(bare->gestureNodesPerRow, 3u);
    EXPECT_EQ(bare->buttonSize, (kit::Size{60, 60}));
    EXPECT_EQ(bare->lineWidth, 4);
    EXPECT_EQ(bare->lineColor, kit::Color::blackColor().withAlpha(0.3));
    EXPECT_EQ(bare->trackedLocationInContentView, (kit::Point{-1, -1}));
    ASSERT_TRUE(bare->normalGestureNodeImage());
    EXPECT_EQ(bare->normalGestureNodeImage()->pixelAt(5, 5), (kit::Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(bare->selectedGestureNodeImage()->pixelAt(5, 5), (kit::Image::Pixel{255, 0, 0, 255}));

    pad->layoutIfNeeded();
    EXPECT_EQ(pad->contentView->frame(), kit::Rect(48, 314, 224, 224));
    ASSERT_EQ(pad->buttons().size(), 9u);
    for (int tag = 0; tag < 9; ++tag) {
        const auto& node = pad->buttons()[static_cast<std::size_t>(tag)];
        EXPECT_EQ(node->tag, tag);
        EXPECT_FALSE(node->userInteractionEnabled);
        // Column is tag % 3 and row is tag / 3, with a step of 60 + 22 = 82. Tag 5 is column 2,
        // row 1, so its origin is (164, 82).
        EXPECT_EQ(node->frame(), kit::Rect((tag % 3) * 82, (tag / 3) * 82, 60, 60)) << tag;
    }
}

TEST_F(GesturePadTest, LayoutRoundsNodeOriginsDown) {
    // 205 high with three 60-point rows: a 12.5-point gap.
    pad->setContentInsets(kit::EdgeInsets{10, 10, 10, 10});
    pad->setFrame(kit::Rect(0, 0, 230, 225));
    pad->layoutIfNeeded();
    // The content area is 210 by 205, so a column step is 75 and a row step 72.5. Row 1 goes from
    // 72.5 down to 72.
    EXPECT_EQ(pad->buttons()[4]->frame(), kit::Rect(75, 72, 60, 60));
    // Row 2 lies at 2 * 72.5 = 145. Rounding the gap to 12 instead of the finished origin would
    // give 144, so this line tells the two apart.
    EXPECT_EQ(pad->buttons()[8]->frame(), kit::Rect(150, 145, 60, 60));
}

TEST_F(GesturePadTest, PasscodeListsNodesInTheOrderReached) {
    const struct {
        std::vector<int> nodes;
        std::string passcode;
    } cases[] = {
        {{0, 1, 2, 5, 8}, "0,1,2,5,8"},
        {{8, 4, 0}, "8,4,0"},
        {{6, 3, 0, 1, 2, 5, 8, 7, 4}, "6,3,0,1,2,5,8,7,4"},
        // Back over a node already in the gesture: listed once.
        {{0, 1, 0, 3, 1}, "0,1,3"},
        {{4}, "4"},
    };
    for (const auto& c : cases) {
        // The cases share one pad and one recorder; without this the count of two below would fail
        // from the second case on.
        delegate->reports.clear();
        ASSERT_TRUE(drawGesture(driver, pad, c.nodes));
        ASSERT_EQ(delegate->reports.size(), 2u);
        // Begin is sent at the first node, so it carries that node alone however long the gesture
        // becomes.
        EXPECT_EQ(delegate->reports[0].kind + ":" + delegate->reports[0].passcode,
                  "begin:" + std::to_string(c.nodes.front()));
        EXPECT_EQ(delegate->reports[1].kind, "end");
        // The count expected below is the commas plus one: "0,1,3" has two commas, so three nodes
        // must still show as selected.
        EXPECT_EQ(delegate->reports[1].passcode, c.passcode);
        // The end report comes while the gesture still shows; then the pad is idle.
        EXPECT_EQ(delegate->reports[1].selectedShown,
                  static_cast<int>(std::count(c.passcode.begin(), c.passcode.end(), ',') + 1));
        EXPECT_TRUE(pad->selectedButtons.empty());
        EXPECT_EQ(pad->trackedLocationInContentView, (kit::Point{-1, -1}));
        for (const auto& node : pad->buttons()) EXPECT_FALSE(node->isSelected());
    }
}

TEST_F(GesturePadTest, AStrokeStartedBetweenNodesBeginsOnTheFirstNodeReached) {
    // Node 0 ends at x = 108 and node 1 starts at x = 130; the midpoint, 119, falls in the gap, so
    // the touch goes down on no node.
    const kit::Point between{(nodeCentre(*pad, 0).x + nodeCentre(*pad, 1).x) / 2, nodeCentre(*pad, 0).y};
    ASSERT_TRUE(driver.stroke(pad, {between, nodeCentre(*pad, 4), nodeCentre(*pad, 8)}));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"begin:4", "end:4,8"}));
}

TEST_F(GesturePadTest, NodesJumpedOverAreNotTaken) {
    // Straight from the top-left node to the top-right one, no point on the middle.
    ASSERT_TRUE(driver.stroke(pad, {nodeCentre(*pad, 0), nodeCentre(*pad, 2)}));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"begin:0", "end:0,2"}));
}

TEST_F(GesturePadTest, AStrokeThatReachesNoNodeReportsNothing) {
    // Half a step of 82 in both directions gives (119, 385), the middle of the gap between four
    // nodes. The stroke's other two points lie left of the content area, which starts at x = 48.
    const kit::Point gap{nodeCentre(*pad, 0).x + 41, nodeCentre(*pad, 0).y + 41};
    ASSERT_TRUE(driver.stroke(pad, {kit::Point{10, 300}, gap, kit::Point{20, 320}}));
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_TRUE(pad->selectedButtons.empty());
}

TEST_F(GesturePadTest, TheDrawnPathFollowsTheNodesAndFreezesOutsideTheContentArea) {
    pad->layoutIfNeeded();
    const kit::Point start = nodeCentre(*pad, 0);
    const kit::Point middle = nodeCentre(*pad, 4);
    // Node 4 covers x from 130 to 190, so 160 + 35 = 195 is past its edge but short of node 5 at
    // 212: in the content area, on no node.
    const kit::Point inside{middle.x + 35, middle.y};
    // The node centres in the pad's coordinates: content (48, 314) plus the node's centre.
    EXPECT_EQ(start, (kit::Point{78, 344}));

    // Touches are given in the outermost view's coordinates. The pad sits at y = -80, so its point
    // (78, 344) goes in as (78, 264).
    pad->touchesBegan({kit::Touch{pad->convertPoint(start, nullptr)}});
    // The path is the centres of the nodes taken, then the finger's last tracked location. With
    // the finger still on node 0 the two coincide, hence the same point twice.
    EXPECT_EQ(pad->drawnPath(), (std::vector<kit::Point>{start, start}));
    pad->touchesMoved({kit::Touch{pad->convertPoint(middle, nullptr)}});
    pad->touchesMoved({kit::Touch{pad->convertPoint(inside, nullptr)}});
    EXPECT_EQ(pad->drawnPath(), (std::vector<kit::Point>{start, middle, inside}));
    // Outside the content area (above it): ignored, the loose end stays.
    pad->touchesMoved({kit::Touch{pad->convertPoint(kit::Point{160, 100}, nullptr)}});
    EXPECT_EQ(pad->drawnPath(), (std::vector<kit::Point>{start, middle, inside}));
    // Tracked in the content view's coordinates, not the pad's: (195, 426) becomes (147, 112).
    EXPECT_EQ(pad->trackedLocationInContentView, (kit::Point{inside.x - 48, inside.y - 314}));

    // The drawing strokes that path in the pad's look.
    pad->lineColor = kit::Color::rgb(255, 159, 117);
    pad->displayIfNeeded();
    ASSERT_EQ(pad->drawing().size(), 1u);
    const auto& stroke = pad->drawing().front();
    EXPECT_EQ(stroke.kind, kit::DrawingOperation::Kind::Stroke);
    EXPECT_EQ(stroke.color, kit::Color::rgb(255, 159, 117));
    EXPECT_EQ(stroke.lineWidth, 4);
    EXPECT_EQ(stroke.lineJoin, kit::LineJoin::Round);
    ASSERT_EQ(stroke.path.size(), 3u);
    EXPECT_EQ(stroke.path[2].kind, kit::PathCommand::Kind::LineTo);
    EXPECT_EQ(stroke.path[2].values, (std::vector<double>{inside.x, inside.y}));

    // Lifting in the gap adds no node, so the code stays "0,4" although the line reached beyond
    // node 4.
    pad->touchesEnded({kit::Touch{pad->convertPoint(inside, nullptr)}});
    EXPECT_EQ(kinds(), (std::vector<std::string>{"begin:0", "end:0,4"}));
    EXPECT_TRUE(pad->drawnPath().empty());
    // The recorded drawing is refreshed by a display pass, so one has to run before the old stroke
    // can be seen to be gone.
    pad->displayIfNeeded();
    EXPECT_TRUE(pad->drawing().empty());
}

TEST_F(GesturePadTest, ACancelledTouchReportsTheGestureSoFarAndClears) {
    ASSERT_TRUE(driver.stroke(pad, {nodeCentre(*pad, 2), nodeCentre(*pad, 4)}, /*cancelled=*/true));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"begin:2", "cancel:2,4"}));
    EXPECT_TRUE(pad->selectedButtons.empty());
}

TEST_F(GesturePadTest, WithoutADelegateAGestureStillClears) {
    pad->setDelegate({});
    ASSERT_TRUE(drawGesture(driver, pad, {0, 1, 2}));
    EXPECT_TRUE(pad->selectedButtons.empty());
    EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(GesturePadTest, APadThatTakesNoTouchesRefusesStrokes) {
    pad->userInteractionEnabled = false;
    EXPECT_FALSE(drawGesture(driver, pad, {0, 1, 2, 5}));
    EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(GesturePadTest, LargerNodeImagesGrowTheNodesAtTheNextLayoutSmallerOnesDoNot) {
    auto large = kit::Image::withSize({66, 66}, "large");
    auto small = kit::Image::withSize({40, 70}, "small");
    pad->layoutIfNeeded();
    pad->setNormalGestureNodeImage(large);
    // Width and height grow separately to the larger of old and new: 60 x 60 with 66 x 66 gives 66
    // x 66, and the 40 x 70 image further down then gives 66 x 70.
    EXPECT_EQ(pad->buttonSize, (kit::Size{66, 66}));
    EXPECT_EQ(pad->buttons()[0]->frame().size, (kit::Size{60, 60}));
    pad->layoutIfNeeded();
    EXPECT_EQ(pad->buttons()[0]->frame().size, (kit::Size{66, 66}));
    EXPECT_EQ(pad->buttons()[0]->imageForState(kit::ControlState::Normal), large);

    pad->setSelectedGestureNodeImage(small);
    EXPECT_EQ(pad->buttonSize, (kit::Size{66, 70}));
    EXPECT_EQ(pad->buttons()[3]->imageForState(kit::ControlState::Selected), small);
}

TEST_F(GesturePadTest, SettingTheSameNodeCountKeepsTheNodesAnotherRebuildsThem) {
    // A copy of the list, so it still names the first nine nodes after the rebuild and their
    // removal from the pad can be checked.
    const auto before = pad->buttons();
    pad->setNumberOfGestureNodes(9);
    EXPECT_EQ(pad->buttons(), before);

    pad->setNumberOfGestureNodes(16);
    pad->gestureNodesPerRow = 4;
    ASSERT_EQ(pad->buttons().size(), 16u);
    EXPECT_EQ(before.front()->superview(), nullptr);
    EXPECT_EQ(pad->buttons()[15]->tag, 15);
    // gestureNodesPerRow is assigned directly, so the test marks the layout as stale itself.
    pad->setNeedsLayout();
    pad->layoutIfNeeded();
    // Four 60-point nodes need 240 of the 224 points, so the gap is negative: -16 / 3. Three steps
    // of 54.67 make 164, and the last node still ends at 224.
    EXPECT_EQ(pad->buttons()[15]->frame(), kit::Rect(164, 164, 60, 60));
}

}  // namespace
}  // namespace gesture_lock_view_test
}  // namespace mw

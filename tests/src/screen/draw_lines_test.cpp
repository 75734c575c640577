/*
 * Checks what DrawLines paints by reading back recorded drawing operations instead of pixels.
 * SketchView runs a function given by the test inside its drawing pass, and drawingOf returns that
 * pass's operations as JSON, to be compared with expected paths and colours. The current graphics
 * context is the state they share: DrawLines draws into it, leaves a white fill colour behind, and
 * draws nothing when there is none.
 */
#include "screen/draw_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/testing/environment.h"
#include "kit/ui/graphics_context.h"
#include "kit/ui/view.h"

namespace mw {
namespace draw_lines_test {
namespace {

using kit::Color;
using kit::GraphicsContext;
using kit::Json;
using kit::Rect;

// A view whose drawing pass runs what the test hands it.
struct SketchView : kit::View {
    using View::View;
    // Calling an unset std::function throws, so the sketch has to be assigned before the view is
    // drawn.
    void drawRect(const Rect& rect) override { sketch(rect); }
    std::function<void(const Rect&)> sketch;
};

// The drawing pass runs within dump(), before this function returns, so a sketch may capture the
// caller's locals by reference.
Json drawingOf(const std::function<void(const Rect&)>& sketch) {
    auto view = kit::make<SketchView>(Rect(0, 0, 200, 100));
    view->sketch = sketch;
    return view->dump()["drawing"];
}

// The path the context makes of a rounded rectangle with exactly this radius.
Json roundedPath(const Rect& rect, double radius) {
    // Uses the context's own addRoundedRect, so the expected path has the same arc format as the
    // drawn one. Callers pass the radius already limited to half the shorter side.
    GraphicsContext context;
    context.addRoundedRect(rect, radius);
    context.fillPath();
    return context.operations().at(0).dump()["path"];
}

// The order must match the dumped "color" arrays it is compared with.
Json rgba(const Color& color) {
    return Json::array({color.red, color.green, color.blue, color.alpha});
}

class DrawLinesTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<DrawLines> lines = kit::make<DrawLines>();
};

TEST_F(DrawLinesTest, RoundedRectangleIsFilledWhiteThenOutlinedInTheColour) {
    struct Case {
        const char* name;
        Rect rect;
        Color color;
        double radius;
        double lineWidth;
        // Written out by hand rather than computed: 35 on a 100×40 rectangle is cut to 40 / 2 =
        // 20, and 100 on a 30×90 one to 30 / 2 = 15.
        double drawnRadius;  // 0: square corners
    };
    const Case cases[] = {
        {"brand red, hairline", Rect(10, 5, 80, 30), Color::rgb(215, 0, 41), 6, 0.5, 6},
        {"translucent grey, thick", Rect(0, 0, 120, 44), Color::white(0.5, 0.25), 4.5, 3, 4.5},
        {"radius 0: a plain rectangle", Rect(10, 5, 80, 30), Color::blackColor(), 0, 1, 0},
        {"negative radius: a plain rectangle", Rect(10, 5, 80, 30), Color::blackColor(), -3, 1, 0},
        {"radius exactly half the shorter side", Rect(0, 0, 100, 40), Color::redColor(), 20, 2, 20},
        // Past half the shorter side the corners meet: the radius stops there
        // and the short sides become half circles.
        {"radius past half the height", Rect(0, 0, 100, 40), Color::redColor(), 35, 2, 20},
        {"radius past half the width", Rect(5, 5, 30, 90), Color::redColor(), 100, 2, 15},
    };
    for (const auto& c : cases) {
        const Json drawing = drawingOf(
            [&](const Rect&) { lines->drawRoundedRectanglePath(c.rect, c.color, c.radius, c.lineWidth); });
        // Fatal, because the indexing below needs both operations. The fill has to come first, or
        // its white would cover the inner half of the outline.
        ASSERT_EQ(drawing.size(), 2u) << c.name;
        const Json& filled = drawing[0];
        const Json& stroked = drawing[1];
        EXPECT_EQ(filled["op"], "fill") << c.name;
        EXPECT_EQ(filled["color"], rgba(Color::whiteColor())) << c.name;
        EXPECT_EQ(stroked["op"], "stroke") << c.name;
        EXPECT_EQ(stroked["color"], rgba(c.color)) << c.name;
        EXPECT_EQ(stroked["lineWidth"], c.lineWidth) << c.name;
        EXPECT_EQ(filled["path"], stroked["path"]) << c.name;
        const Json& path = stroked["path"];
        if (c.drawnRadius == 0) {
            // The square path starts at the top left, visits the other three corners in turn and
            // is closed by "Z" instead of a fourth line.
            const double right = c.rect.maxX(), bottom = c.rect.maxY();
            EXPECT_EQ(path,
                      Json::array({Json::array({"M", c.rect.x(), c.rect.y()}),
                                   Json::array({"L", right, c.rect.y()}), Json::array({"L", right, bottom}),
                                   Json::array({"L", c.rect.x(), bottom}), Json::array({"Z"})}))
                << c.name;
        } else {
            EXPECT_EQ(path, roundedPath(c.rect, c.drawnRadius)) << c.name;
            // Checks the arc and its radius directly, which the comparison above cannot do alone:
            // both of its sides come from the context's path code.
            EXPECT_EQ(path[2][0], "A") << c.name;
            EXPECT_EQ(path[2][3], c.drawnRadius) << c.name;
        }
    }
}

TEST_F(DrawLinesTest, SegmentIsStrokedInTheColourAndLeavesAWhiteFill) {
    struct Case {
        const char* name;
        kit::Point start;
        kit::Point end;
        Color color;
        double lineWidth;
    };
    const Case cases[] = {
        {"across, brand red", {0, 50}, {200, 50}, Color::rgb(215, 0, 41), 1},
        {"down, translucent, hairline", {15, 0}, {15, 100}, Color::white(0.2, 0.5), 0.5},
        {"backwards and diagonal, thick", {180, 90}, {20, 10.25}, Color::blackColor(), 4},
    };
    for (const auto& c : cases) {
        const Json drawing = drawingOf([&](const Rect& rect) {
            // Has to run before the fill below, which sets no colour of its own and so shows the
            // one left in the context.
            lines->drawBezierPath(c.start, c.end, c.color, c.lineWidth);
            // What the view fills next comes out white.
            GraphicsContext::current()->fillRect(rect);
        });
        ASSERT_EQ(drawing.size(), 2u) << c.name;  // the empty fill paints nothing
        // The whole object is compared, so an extra or missing member fails too, and the cap and
        // join must be the plain ones.
        Json segment = Json::object();
        segment["op"] = "stroke";
        segment["path"] =
            Json::array({Json::array({"M", c.start.x, c.start.y}), Json::array({"L", c.end.x, c.end.y})});
        segment["color"] = rgba(c.color);
        segment["lineWidth"] = c.lineWidth;
        segment["lineCap"] = "butt";
        segment["lineJoin"] = "miter";
        EXPECT_EQ(drawing[0], segment) << c.name;
        EXPECT_EQ(drawing[1]["op"], "fill") << c.name;
        EXPECT_EQ(drawing[1]["color"], rgba(Color::whiteColor())) << c.name;
    }
}

TEST_F(DrawLinesTest, OutsideADrawingPassNothingIsDrawn) {
    auto view = kit::make<SketchView>(Rect(0, 0, 100, 40));
    view->sketch = [&](const Rect&) { lines->drawBezierPath({0, 20}, {100, 20}, Color::redColor(), 1); };
    // Shows that the same call does draw within a pass, and serves as the baseline for the last
    // check.
    const Json before = view->dump()["drawing"];
    ASSERT_EQ(before.size(), 1u);

    // The view's pass has ended; its context is no longer there to draw into.
    GraphicsContext idle;
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    lines->drawRoundedRectanglePath(Rect(0, 0, 100, 40), Color::redColor(), 5, 1);
    lines->drawBezierPath({0, 0}, {100, 40}, Color::redColor(), 1);

    EXPECT_TRUE(idle.operations().empty());
    EXPECT_EQ(view->dump()["drawing"], before);
}

}  // namespace
}  // namespace draw_lines_test
}  // namespace mw

/*
 * Checks how views record their drawing and how that record appears in a view dump. Each test
 * gives a SketchView a lambda that draws through the GraphicsContext; dumping the view runs the
 * pending pass and puts the operations under "drawing", in the order they were painted. Small
 * helpers build the expected operations as JSON, so a test compares whole lists at once. The later
 * tests cover nested passes, when a view draws again, and which context is current.
 */
#include "kit/ui/graphics_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/view.h"

namespace graphics_context_test {
namespace {

using kit::Color;
using kit::GraphicsContext;
using kit::Json;
using kit::Point;
using kit::Rect;

constexpr double kPi = std::numbers::pi;

// A view that draws whatever its test hands it, and counts its passes.
struct SketchView : kit::View {
    using View::View;
    // Reads the context from current(), so this works only inside a drawing pass. The counter goes
    // up before the sketch runs, so a pass counts even if its sketch is empty or throws.
    void drawRect(const Rect& rect) override {
        ++passes;
        contextSeen = GraphicsContext::current();
        if (sketch) sketch(*GraphicsContext::current(), rect);
    }
    std::function<void(GraphicsContext&, const Rect&)> sketch;
    int passes = 0;
    // Kept only to compare addresses; the tests don't use the context through it once the pass is
    // over.
    GraphicsContext* contextSeen = nullptr;
};

// The dump format, written out.
Json M(double x, double y) {
    return Json::array({"M", x, y});
}
Json L(double x, double y) {
    return Json::array({"L", x, y});
}
Json C(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    return Json::array({"C", c1x, c1y, c2x, c2y, x, y});
}
// The angles are in radians, and the centre and radius are listed rather than the arc's end
// points.
Json A(double cx, double cy, double radius, double start, double end, bool clockwise) {
    return Json::array({"A", cx, cy, radius, start, end, clockwise});
}
Json Z() {
    return Json::array({"Z"});
}
Json rgba(const Color& color) {
    return Json::array({color.red, color.green, color.blue, color.alpha});
}
Json fill(Json path, const Color& color) {
    Json out = Json::object();
    out["op"] = "fill";
    out["path"] = std::move(path);
    out["color"] = rgba(color);
    return out;
}
// Carries the line settings that a fill entry does not have. They are stored with each operation
// because they can change between two strokes in the same pass.
Json stroke(Json path, const Color& color, double width, const std::string& cap, const std::string& join) {
    Json out = Json::object();
    out["op"] = "stroke";
    out["path"] = std::move(path);
    out["color"] = rgba(color);
    out["lineWidth"] = width;
    out["lineCap"] = cap;
    out["lineJoin"] = join;
    return out;
}

class GraphicsContextTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<kit::View> root = kit::make<kit::View>(Rect(0, 0, 375, 667));
    // Built from root, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    kit::testing::Driver driver{root};
};

TEST_F(GraphicsContextTest, TheDumpCarriesWhatAViewDrewInItsBoundsCoordinates) {
    auto gauge = kit::make<SketchView>(Rect(20, 30, 100, 40));
    gauge->sketch = [](GraphicsContext& context, const Rect& rect) {
        context.setFillColor(Color::rgb(215, 0, 41));
        // The rect handed to the view is 0, 0, 100, 40: its size without the 20, 30 origin of its
        // frame, as the expected fill path shows.
        context.fillRect(rect);
        context.setStrokeColor(Color::white(1, 0.5));
        context.setLineWidth(2.5);
        context.setLineCap(kit::LineCap::Round);
        context.setLineJoin(kit::LineJoin::Bevel);
        context.moveTo({10, 30});
        context.addCurveTo({20, 5}, {40, 5}, {50, 30});
        // The arc starts at 60, 20, while the curve ended at 50, 30. The dump lists the arc
        // straight after the curve, with no line entry for the gap.
        context.addArc({70, 20}, 10, kPi, 0, false);
        context.closePath();
        context.strokePath();
    };
    root->addSubview(gauge);
    root->addSubview(kit::make<kit::View>(Rect(0, 80, 375, 1)));

    const Json tree = driver.dumpViews();
    // Neither the root nor the second subview draws anything, and such views have no "drawing" key
    // at all rather than an empty list.
    EXPECT_FALSE(tree.contains("drawing"));
    EXPECT_FALSE(tree["subviews"][1].contains("drawing"));
    const Json& dumped = tree["subviews"][0];
    EXPECT_EQ(dumped["frame"], Json::array({20, 30, 100, 40}));
    EXPECT_EQ(
        dumped["drawing"],
        Json::array(
            {fill(Json::array({M(0, 0), L(100, 0), L(100, 40), L(0, 40), Z()}), Color::rgb(215, 0, 41)),
             stroke(Json::array({M(10, 30), C(20, 5, 40, 5, 50, 30), A(70, 20, 10, kPi, 0, false), Z()}),
                    Color::white(1, 0.5), 2.5, "round", "bevel")}));
}

TEST_F(GraphicsContextTest, PaintingUsesTheStateOfTheMomentAndUsesUpThePath) {
    const Color black = Color::blackColor();
    const Color blue = Color::rgb(0, 0, 255);
    struct Case {
        const char* name;
        std::function<void(GraphicsContext&)> sketch;
        Json drawing;  // null: nothing drawn, so no "drawing" key
    };
    const Case cases[] = {
        {"the phone's starting state",
         [](GraphicsContext& c) {
             c.moveTo({0, 0});
             c.addLineTo({10, 0});
             c.strokePath();
             // Becomes four corners and a close: x runs from 1 to 1 + 3 = 4 and y from 2 to 2 + 4
             // = 6, starting at the top left.
             c.addRect(Rect(1, 2, 3, 4));
             c.fillPath();
         },
         Json::array({stroke(Json::array({M(0, 0), L(10, 0)}), black, 1, "butt", "miter"),
                      fill(Json::array({M(1, 2), L(4, 2), L(4, 6), L(1, 6), Z()}), black)})},
        {"each paint takes the path built since the last one",
         [&](GraphicsContext& c) {
             c.moveTo({0, 0});
             c.addLineTo({10, 0});
             c.strokePath();
             // Set after the first stroke, so that one stays black and 1 wide; an operation keeps
             // the state it was painted with.
             c.setStrokeColor(blue);
             c.setLineWidth(3);
             c.moveTo({0, 10});
             c.addLineTo({10, 10});
             c.strokePath();
         },
         Json::array({stroke(Json::array({M(0, 0), L(10, 0)}), black, 1, "butt", "miter"),
                      stroke(Json::array({M(0, 10), L(10, 10)}), blue, 3, "butt", "miter")})},
        {"a path used up paints nothing more",
         [](GraphicsContext& c) {
             c.addRect(Rect(0, 0, 5, 5));
             c.fillPath();
             // The first fill emptied the path, so this call and the stroke after it add no entry.
             c.fillPath();
             c.strokePath();
         },
         Json::array({fill(Json::array({M(0, 0), L(5, 0), L(5, 5), L(0, 5), Z()}), black)})},
        {"painting with no path draws nothing", [](GraphicsContext& c) {
             c.setFillColor(Color::whiteColor());
             c.fillPath();
             c.strokePath();
         },
         Json()},
        {"the rectangle shortcuts leave the path being built",
         [&](GraphicsContext& c) {
             c.moveTo({1, 1});
             c.addLineTo({5, 5});
             c.setFillColor(blue);
             // Painted while a line is still being built. The line is stroked last and so comes
             // last in the dump, with its two points intact.
             c.fillRect(Rect(0, 0, 2, 2));
             // Black, because only the fill colour was set to blue; the two colours are separate.
             c.strokeRect(Rect(2, 2, 4, 4));
             c.strokePath();
         },
         Json::array({fill(Json::array({M(0, 0), L(2, 0), L(2, 2), L(0, 2), Z()}), blue),
                      stroke(Json::array({M(2, 2), L(6, 2), L(6, 6), L(2, 6), Z()}), black, 1, "butt", "miter"),
                      stroke(Json::array({M(1, 1), L(5, 5)}), black, 1, "butt", "miter")})},
        {"a rounded rectangle: edges, then a quarter circle at each corner, clockwise",
         [](GraphicsContext& c) {
             // The rectangle spans x 10 to 70 and y 20 to 60. With a radius of 8 the top edge runs
             // from 18 to 62, and the first corner turns around 62, 28 from -kPi / 2 to 0. Each
             // later corner starts a quarter turn further on.
             c.addRoundedRect(Rect(10, 20, 60, 40), 8);
             c.fillPath();
         },
         Json::array({fill(Json::array({M(18, 20), L(62, 20), A(62, 28, 8, -kPi / 2, 0, true), L(70, 52),
                                        A(62, 52, 8, 0, kPi / 2, true), L(18, 60), A(18, 52, 8, kPi / 2, kPi, true),
                                        L(10, 28), A(18, 28, 8, kPi, 3 * kPi / 2, true), Z()}),
                           black)})},
    };
    for (const auto& c : cases) {
        // A new view for each case, so no colour, width or leftover path carries over from the one
        // before.
        auto view = kit::make<SketchView>(Rect(0, 0, 80, 80));
        view->sketch = [&](GraphicsContext& context, const Rect&) { c.sketch(context); };
        const Json dumped = view->dump();
        if (c.drawing.is_null()) {
            EXPECT_FALSE(dumped.contains("drawing")) << c.name;
        } else {
            EXPECT_EQ(dumped["drawing"], c.drawing) << c.name;
        }
    }
}

TEST_F(GraphicsContextTest, ASubviewDrawnDuringItsSuperviewsPassKeepsItsOwnOperations) {
    auto card = kit::make<SketchView>(Rect(0, 0, 200, 100));
    auto badge = kit::make<SketchView>(Rect(150, 10, 40, 20));
    card->addSubview(badge);
    root->addSubview(card);
    const Color red = Color::redColor();
    // Filled in from inside the card's sketch, to show which context is current once the nested
    // pass has ended.
    GraphicsContext* cardContextAfterBadge = nullptr;
    card->sketch = [&](GraphicsContext& context, const Rect&) {
        context.moveTo({0, 50});
        context.addLineTo({100, 50});
        // Drawing the badge here must neither take nor feed the path begun above.
        badge->displayIfNeeded();
        cardContextAfterBadge = GraphicsContext::current();
        context.addLineTo({200, 50});
        context.strokePath();
    };
    badge->sketch = [&](GraphicsContext& context, const Rect& rect) {
        context.setFillColor(red);
        context.fillRect(rect);
    };

    EXPECT_EQ(GraphicsContext::current(), nullptr);
    const Json tree = driver.dumpViews();
    EXPECT_EQ(GraphicsContext::current(), nullptr);

    EXPECT_NE(badge->contextSeen, nullptr);
    // The badge draws while the card's pass is still open, so both contexts exist at the same time
    // and different addresses prove they are separate.
    EXPECT_NE(badge->contextSeen, card->contextSeen);
    EXPECT_EQ(cardContextAfterBadge, card->contextSeen);
    const Json& cardDump = tree["subviews"][0];
    EXPECT_EQ(cardDump["drawing"], Json::array({stroke(Json::array({M(0, 50), L(100, 50), L(200, 50)}),
                                                       Color::blackColor(), 1, "butt", "miter")}));
    EXPECT_EQ(cardDump["subviews"][0]["drawing"],
              Json::array({fill(Json::array({M(0, 0), L(40, 0), L(40, 20), L(0, 20), Z()}), red)}));
    EXPECT_EQ(badge->passes, 1);  // drawn by its superview, not again by the dump
}

TEST_F(GraphicsContextTest, AViewDrawsAgainOnlyWhenToldOrResized) {
    auto bar = kit::make<SketchView>(Rect(0, 0, 100, 10));
    Color color = Color::redColor();
    bar->sketch = [&](GraphicsContext& context, const Rect& rect) {
        context.setFillColor(color);
        context.fillRect(rect);
    };
    root->addSubview(bar);
    // Each call dumps the whole tree, which also lets the bar draw if it needs to. The lambda
    // returns a copy, so the result outlives the temporary tree.
    auto barDrawing = [&] { return driver.dumpViews()["subviews"][0]["drawing"]; };
    // Built while the colour is still red. It holds the colour's numbers, so changing the variable
    // later does not alter it.
    const Json red = Json::array({fill(Json::array({M(0, 0), L(100, 0), L(100, 10), L(0, 10), Z()}), color)});

    EXPECT_EQ(barDrawing(), red);
    // The sketch captures this variable by reference, so the next pass would paint black; the dump
    // stays red because no pass runs.
    color = Color::blackColor();
    EXPECT_EQ(barDrawing(), red);  // what was drawn stays until asked again
    EXPECT_EQ(bar->passes, 1);

    bar->setNeedsDisplay();
    EXPECT_EQ(barDrawing()[0]["color"], Json::array({0, 0, 0, 1}));
    EXPECT_EQ(bar->passes, 2);

    bar->setFrame(Rect(40, 40, 100, 10));
    // Called only for its effect: without a dump here, the bar would have had no chance to draw
    // again and the count would prove nothing.
    barDrawing();
    EXPECT_EQ(bar->passes, 2);  // moved, same size: the drawing still fits

    bar->setFrame(Rect(40, 40, 60, 10));
    // Entry 1 of the path is the end of the top edge, which now sits at the new width of 60.
    EXPECT_EQ(barDrawing()[0]["path"][1], L(60, 0));
    EXPECT_EQ(bar->passes, 3);
}

TEST_F(GraphicsContextTest, OnlyADrawingPassHasACurrentContext) {
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    GraphicsContext outer;
    GraphicsContext inner;
    {
        GraphicsContext::Pass first(outer);
        EXPECT_EQ(GraphicsContext::current(), &outer);
        {
            // Passes nest by scope: leaving this block brings back the outer context, not null,
            // which is what lets a superview go on drawing after a subview.
            GraphicsContext::Pass second(inner);
            EXPECT_EQ(GraphicsContext::current(), &inner);
        }
        EXPECT_EQ(GraphicsContext::current(), &outer);
    }
    EXPECT_EQ(GraphicsContext::current(), nullptr);

    // A pass ends even when the drawing throws.
    auto broken = kit::make<SketchView>(Rect(0, 0, 10, 10));
    broken->sketch = [](GraphicsContext&, const Rect&) { throw std::runtime_error("no picture"); };
    EXPECT_THROW(broken->dump(), std::runtime_error);
    // The exception passed through dump() to the test, and unwinding still ended the pass; a
    // context left current here would leak into later drawing.
    EXPECT_EQ(GraphicsContext::current(), nullptr);
}

}  // namespace
}  // namespace graphics_context_test

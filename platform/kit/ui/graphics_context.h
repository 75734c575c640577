#pragma once

#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/color.h"
#include "kit/ui/geometry.h"

namespace kit {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// One command of a path, in the drawing view's bounds coordinates.
//   MoveTo, LineTo: values = x, y
//   CurveTo:        values = control1 x, y, control2 x, y, end x, y (a cubic curve)
//   Arc:            values = centre x, y, radius, start angle, end angle; clockwise
//   Close:          no values
struct PathCommand {
    enum class Kind { MoveTo, LineTo, CurveTo, Arc, Close };
    Kind kind = Kind::Close;
    std::vector<double> values;
    bool clockwise = false;

    Json dump() const;
    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

// One fill or stroke of a path, with the state it was painted in. A fill
// ignores the line settings.
struct DrawingOperation {
    enum class Kind { Fill, Stroke };
    Kind kind = Kind::Fill;
    std::vector<PathCommand> path;
    Color color;
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    LineJoin lineJoin = LineJoin::Miter;

    Json dump() const;
    friend bool operator==(const DrawingOperation&, const DrawingOperation&) = default;
};

// What a view paints in its drawing pass, kept as a list of operations that
// the browser front end replays; nothing is rasterised.
//
// The state starts as the phone's does: black fill and stroke, line width 1,
// butt caps, miter joins. Path commands build the current path; fillPath()
// and strokePath() paint it with the current state and then clear it. A fill
// or stroke of an empty path paints nothing and records nothing. fillRect()
// and strokeRect() paint a rectangle alone and leave the current path as it is.
//
// Angles are in radians from the x axis towards the y axis, and the y axis
// points down, so "clockwise" is clockwise as seen on screen (the angle grows
// from start to end). An arc added to a path that has a current point is
// joined to it by a straight line, as on the phone.
//
// A view's dump carries its operations under "drawing", each one of:
//   {"op": "fill", "path": P, "color": C}
//   {"op": "stroke", "path": P, "color": C, "lineWidth": w,
//    "lineCap": "butt"|"round"|"square", "lineJoin": "miter"|"round"|"bevel"}
// C is [r, g, b, a] as every colour of the dump; P is the list of commands
// in the view's bounds coordinates:
//   ["M", x, y]  ["L", x, y]  ["C", c1x, c1y, c2x, c2y, x, y]
//   ["A", cx, cy, radius, startAngle, endAngle, clockwise]  ["Z"]
class GraphicsContext {
  public:
    GraphicsContext() = default;
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The context of the drawing pass under way, the innermost when passes
    // nest; null outside any pass.
    static GraphicsContext* current();

    // Makes a context current for as long as it lives: a drawing pass.
    class Pass {
      public:
        explicit Pass(GraphicsContext& context);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    // State.
    void setFillColor(const Color& color) { fillColor_ = color; }
    void setStrokeColor(const Color& color) { strokeColor_ = color; }
    void setLineWidth(double width) { lineWidth_ = width; }
    void setLineCap(LineCap cap) { lineCap_ = cap; }
    void setLineJoin(LineJoin join) { lineJoin_ = join; }

    // The current path.
    void moveTo(const Point& point);
    void addLineTo(const Point& point);
    void addCurveTo(const Point& control1, const Point& control2, const Point& end);
    void addArc(const Point& center, double radius, double startAngle, double endAngle, bool clockwise);
    // Move, three lines and close, clockwise on screen from the top left corner.
    void addRect(const Rect& rect);
    // The same with each corner a quarter circle. The radius is clamped to
    // 0...half the shorter side, as the phone clamps it; at 0 the path is
    // addRect's.
    void addRoundedRect(const Rect& rect, double cornerRadius);
    void closePath();

    // Painting.
    void fillPath();
    void strokePath();
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);

    const std::vector<DrawingOperation>& operations() const { return operations_; }

  private:
    void paint(DrawingOperation::Kind kind, std::vector<PathCommand> path);

    Color fillColor_ = Color::blackColor();
    Color strokeColor_ = Color::blackColor();
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    std::vector<PathCommand> path_;
    std::vector<DrawingOperation> operations_;
};

}  // namespace kit

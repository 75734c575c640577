/*
 * Records vector drawing rather than carrying it out: path calls append commands to a current
 * path, and painting freezes that path, with the colours and line settings of the moment, into a
 * list of operations. The dump methods turn each operation and its commands into JSON. A stack of
 * passes, one for the whole process, tells drawing code which context is current, so a pass has to
 * stay open while that code runs. Every fill and stroke goes through one private step, which drops
 * empty paths.
 */
#include "kit/ui/graphics_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/ui/view.h"

namespace kit {

namespace {
// The pointers are borrowed: being on the stack does not keep a context alive.
std::vector<GraphicsContext*>& passes() {
    static std::vector<GraphicsContext*> stack;
    return stack;
}

const char* capName(LineCap cap) {
    switch (cap) {
        case LineCap::Butt:
            return "butt";
        case LineCap::Round:
            return "round";
        case LineCap::Square:
            return "square";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "butt";
}

const char* joinName(LineJoin join) {
    switch (join) {
        case LineJoin::Miter:
            return "miter";
        case LineJoin::Round:
            return "round";
        case LineJoin::Bevel:
            return "bevel";
    }
    return "miter";
}

const char* verb(PathCommand::Kind kind) {
    switch (kind) {
        case PathCommand::Kind::MoveTo:
            return "M";
        case PathCommand::Kind::LineTo:
            return "L";
        case PathCommand::Kind::CurveTo:
            return "C";
        case PathCommand::Kind::Arc:
            return "A";
        case PathCommand::Kind::Close:
            return "Z";
    }
    return "Z";
}
}  // namespace

// The verb comes first, then the numbers in stored order; an arc's direction flag follows as its
// seventh element.
Json PathCommand::dump() const {
    Json out = Json::array({verb(kind)});
    for (const double value : values) out.push_back(value);
    if (kind == Kind::Arc) out.push_back(clockwise);
    return out;
}

Json DrawingOperation::dump() const {
    Json commands = Json::array();
    for (const auto& command : path) commands.push_back(command.dump());
    Json out = Json::object();
    out["op"] = kind == Kind::Fill ? "fill" : "stroke";
    out["path"] = std::move(commands);
    out["color"] = colorJson(color);
    if (kind == Kind::Stroke) {
        out["lineWidth"] = lineWidth;
        out["lineCap"] = capName(lineCap);
        out["lineJoin"] = joinName(lineJoin);
    }
    return out;
}

GraphicsContext* GraphicsContext::current() {
    return passes().empty() ? nullptr : passes().back();
}

GraphicsContext::Pass::Pass(GraphicsContext& context) {
    passes().push_back(&context);
}

// Pops the top without checking whose it is, so passes must end in the reverse order of their
// opening, as scoped locals do.
GraphicsContext::Pass::~Pass() {
    passes().pop_back();
}

void GraphicsContext::moveTo(const Point& point) {
    path_.push_back({PathCommand::Kind::MoveTo, {point.x, point.y}});
}

void GraphicsContext::addLineTo(const Point& point) {
    path_.push_back({PathCommand::Kind::LineTo, {point.x, point.y}});
}

void GraphicsContext::addCurveTo(const Point& control1, const Point& control2, const Point& end) {
    path_.push_back(
        {PathCommand::Kind::CurveTo, {control1.x, control1.y, control2.x, control2.y, end.x, end.y}});
}

void GraphicsContext::addArc(const Point& center, double radius, double startAngle, double endAngle,
                             bool clockwise) {
    path_.push_back({PathCommand::Kind::Arc, {center.x, center.y, radius, startAngle, endAngle}, clockwise});
}

void GraphicsContext::addRect(const Rect& rect) {
    moveTo({rect.minX(), rect.minY()});
    addLineTo({rect.maxX(), rect.minY()});
    addLineTo({rect.maxX(), rect.maxY()});
    addLineTo({rect.minX(), rect.maxY()});
    // The close draws the left edge, so a stroke gets a join at the first corner instead of two
    // capped ends.
    closePath();
}

void GraphicsContext::addRoundedRect(const Rect& rect, double cornerRadius) {
    // The absolute values keep the upper bound from going negative, since std::clamp needs low <=
    // high. In a 100 by 40 rect a radius of 30 becomes 20.
    const double r =
        std::clamp(cornerRadius, 0.0, std::min(std::abs(rect.width()), std::abs(rect.height())) / 2);
    if (r == 0) {
        addRect(rect);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    const double left = rect.minX(), top = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    // Along each edge, then round the corner that ends it.
    moveTo({left + r, top});
    addLineTo({right - r, top});
    // With y pointing down, -quarter is the top of the corner's circle and 0 its right side: the
    // arc starts at (right - r, top), where the line ended, and stops at (right, top + r), where
    // the next line begins. Each later corner moves on by a quarter turn.
    addArc({right - r, top + r}, r, -quarter, 0, true);
    addLineTo({right, bottom - r});
    addArc({right - r, bottom - r}, r, 0, quarter, true);
    addLineTo({left + r, bottom});
    addArc({left + r, bottom - r}, r, quarter, 2 * quarter, true);
    addLineTo({left, top + r});
    addArc({left + r, top + r}, r, 2 * quarter, 3 * quarter, true);
    closePath();
}

void GraphicsContext::closePath() {
    path_.push_back({PathCommand::Kind::Close, {}});
}

void GraphicsContext::fillPath() {
    paint(DrawingOperation::Kind::Fill, std::exchange(path_, {}));
}

void GraphicsContext::strokePath() {
    paint(DrawingOperation::Kind::Stroke, std::exchange(path_, {}));
}

void GraphicsContext::fillRect(const Rect& rect) {
    // Sets a half-built path aside; otherwise the rectangle would be appended to it and painting
    // would clear both.
    auto kept = std::exchange(path_, {});
    addRect(rect);
    fillPath();
    path_ = std::move(kept);
}

void GraphicsContext::strokeRect(const Rect& rect) {
    auto kept = std::exchange(path_, {});
    addRect(rect);
    strokePath();
    path_ = std::move(kept);
}

// Copies the state into the operation, so changing a colour later does not alter what is already
// recorded.
void GraphicsContext::paint(DrawingOperation::Kind kind, std::vector<PathCommand> path) {
    if (path.empty()) return;
    if (kind == DrawingOperation::Kind::Fill) {
        operations_.push_back({kind, std::move(path), fillColor_});
    } else {
        operations_.push_back({kind, std::move(path), strokeColor_, lineWidth_, lineCap_, lineJoin_});
    }
}

}  // namespace kit

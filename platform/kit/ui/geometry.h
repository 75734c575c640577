/*
 * Plain value types for layout and hit testing, with the small calculations made on them. Rect is
 * built from a Point and a Size, and its edges, centre and tests are worked out from those on each
 * call, so nothing cached can go stale. insetRect combines a Rect with EdgeInsets into a new Rect.
 * Equality compares the doubles exactly, with no tolerance.
 */
#pragma once

#include <algorithm>

namespace kit {

// Geometry in points, as the phone platform lays views out.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // A negative size is kept as given, so the edges are sorted here: x 10 with width -4 gives
    // minX 6 and maxX 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // The far edges are outside: a rect from 0 to 10 holds 0 but not 10, so a point on the border
    // of two adjoining rects belongs to one.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Rects that only share an edge do not intersect, and an empty one intersects nothing.
    bool intersects(const Rect& other) const {
        return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX() &&
               minY() < other.maxY() && other.minY() < maxY();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A view's scale and rotation (radians, about its centre). Only these two
// kinds are kept: what the screens build from them, one at a time or with
// rotations added up, stays exact.
struct Transform {
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;

    static Transform identity() { return {}; }
    static Transform makeScale(double sx, double sy) { return {sx, sy, 0}; }
    static Transform makeRotation(double angle) { return {1, 1, angle}; }
    // This transform turned by `angle` more.
    Transform rotated(double angle) const { return {scaleX, scaleY, rotation + angle}; }
    // Compares the stored numbers, so a full turn of 2π is not the identity.
    bool isIdentity() const { return *this == Transform{}; }
    friend bool operator==(const Transform&, const Transform&) = default;
};

// Left 10 and right 20 turn x 0, width 100 into x 10, width 70. Insets wider than the rect give a
// negative width, which isEmpty() reports as empty.
inline Rect insetRect(const Rect& rect, const EdgeInsets& insets) {
    return Rect(rect.x() + insets.left, rect.y() + insets.top, rect.width() - insets.left - insets.right,
                rect.height() - insets.top - insets.bottom);
}

}  // namespace kit

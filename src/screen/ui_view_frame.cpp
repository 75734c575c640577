/*
 * Reads and rewrites the geometry of a view one edge, side or centre coordinate at a time. The
 * setters for edges and sides go through changeFrame, which sets the whole frame back in one call;
 * the centre setters go through the view's centre instead. Nothing is stored here, so each call
 * starts from the view's present frame.
 */
#include "screen/ui_view_frame.h"

namespace mw::Frame {

namespace {
// Reads the frame, lets `change` edit it and sets it back.
template <class Change>
void changeFrame(kit::View& view, Change change) {
    kit::Rect frame = view.frame();
    change(frame);
    view.setFrame(frame);
}
}  // namespace

double top(const kit::View& view) {
    return view.frame().y();
}
double left(const kit::View& view) {
    return view.frame().x();
}
// The edge is derived, not stored: y 10 and height 30 give 40.
double bottom(const kit::View& view) {
    return view.frame().y() + view.frame().height();
}
double right(const kit::View& view) {
    return view.frame().x() + view.frame().width();
}
double width(const kit::View& view) {
    return view.frame().width();
}
double height(const kit::View& view) {
    return view.frame().height();
}
double centerX(const kit::View& view) {
    return view.center().x;
}
double centerY(const kit::View& view) {
    return view.center().y;
}
kit::Point origin(const kit::View& view) {
    return view.frame().origin;
}
kit::Size size(const kit::View& view) {
    return view.frame().size;
}

void setTop(kit::View& view, double top) {
    changeFrame(view, [top](kit::Rect& frame) { frame.origin.y = top; });
}

void setLeft(kit::View& view, double left) {
    changeFrame(view, [left](kit::Rect& frame) { frame.origin.x = left; });
}

void setBottom(kit::View& view, double bottom) {
    // Uses the height the frame has now: bottom 100 with height 30 puts y at 70. To change both,
    // set the height first, as a later setHeight moves the bottom edge again.
    changeFrame(view, [bottom](kit::Rect& frame) { frame.origin.y = bottom - frame.height(); });
}

void setRight(kit::View& view, double right) {
    // Likewise with the width: right 300 with width 120 puts x at 180.
    changeFrame(view, [right](kit::Rect& frame) { frame.origin.x = right - frame.width(); });
}

void setWidth(kit::View& view, double width) {
    // The left edge stays, so the right edge moves: x 15 with the width going from 100 to 120
    // takes it from 115 to 135.
    changeFrame(view, [width](kit::Rect& frame) { frame.size.width = width; });
}

void setHeight(kit::View& view, double height) {
    changeFrame(view, [height](kit::Rect& frame) { frame.size.height = height; });
}

void setCenterX(kit::View& view, double centerX) {
    view.setCenter({centerX, view.center().y});
}

void setCenterY(kit::View& view, double centerY) {
    view.setCenter({view.center().x, centerY});
}

void setOrigin(kit::View& view, const kit::Point& origin) {
    view.setFrame(kit::Rect(origin, view.frame().size));
}

void setSize(kit::View& view, const kit::Size& size) {
    view.setFrame(kit::Rect(view.frame().origin, size));
}

}  // namespace mw::Frame

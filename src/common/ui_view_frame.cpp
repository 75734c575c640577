/*
 * Reads and moves single edges, sizes and centres of a view. Most setters copy the whole frame,
 * change one part and set the frame back, while the two centre setters go through the view's
 * centre and keep its other coordinate. The edge setters move the view at its present size; the
 * size setters keep the origin, so the right or bottom edge moves instead.
 */
#include "common/ui_view_frame.h"

namespace mw::Frame {

double top(const kit::View& view) {
    return view.frame().y();
}
double left(const kit::View& view) {
    return view.frame().x();
}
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
    kit::Rect frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

void setLeft(kit::View& view, double left) {
    kit::Rect frame = view.frame();
    frame.origin.x = left;
    view.setFrame(frame);
}

void setBottom(kit::View& view, double bottom) {
    kit::Rect frame = view.frame();
    // Moves the view without stretching it: a bottom of 100 with a height of 40 gives a y of 60.
    frame.origin.y = bottom - frame.height();
    view.setFrame(frame);
}

void setRight(kit::View& view, double right) {
    kit::Rect frame = view.frame();
    // Uses the present width, so a new width must be set before the right edge: setWidth
    // afterwards would shift that edge again.
    frame.origin.x = right - frame.width();
    view.setFrame(frame);
}

void setWidth(kit::View& view, double width) {
    kit::Rect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

void setHeight(kit::View& view, double height) {
    kit::Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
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

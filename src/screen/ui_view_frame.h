#pragma once

#include "kit/ui/geometry.h"
#include "kit/ui/view.h"

// Frame accessors every view has. They keep nothing of their own: each reads
// or rewrites the view's frame (or centre), the setters keeping what the table
// of each says they keep.
namespace mw::Frame {

double top(const kit::View& view);
double left(const kit::View& view);
double bottom(const kit::View& view);
double right(const kit::View& view);
double width(const kit::View& view);
double height(const kit::View& view);
double centerX(const kit::View& view);
double centerY(const kit::View& view);
kit::Point origin(const kit::View& view);
kit::Size size(const kit::View& view);

// Moves the view; its size is kept.
void setTop(kit::View& view, double top);
void setLeft(kit::View& view, double left);
// Moves the view so that its bottom (right) edge lies at the value; never resizes.
void setBottom(kit::View& view, double bottom);
void setRight(kit::View& view, double right);
// Resizes the view; its origin is kept.
void setWidth(kit::View& view, double width);
void setHeight(kit::View& view, double height);
// Moves the centre along one axis; the other is kept.
void setCenterX(kit::View& view, double centerX);
void setCenterY(kit::View& view, double centerY);
void setOrigin(kit::View& view, const kit::Point& origin);
void setSize(kit::View& view, const kit::Size& size);

}  // namespace mw::Frame

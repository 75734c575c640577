#include "screen/draw_lines.h"

#include "kit/ui/graphics_context.h"

namespace mw {

void DrawLines::drawRoundedRectanglePath(const kit::Rect& rect, const kit::Color& color, double radius,
                                         double lineWidth) const {
    kit::GraphicsContext* context = kit::GraphicsContext::current();
    if (context == nullptr) return;
    context->setFillColor(kit::Color::whiteColor());
    context->setStrokeColor(color);
    context->setLineWidth(lineWidth);
    // Painting consumes the path, so the outline is built a second time.
    context->addRoundedRect(rect, radius);
    context->fillPath();
    context->addRoundedRect(rect, radius);
    context->strokePath();
}

void DrawLines::drawBezierPath(const kit::Point& start, const kit::Point& lastpoint, const kit::Color& color,
                               double lineWidth) const {
    kit::GraphicsContext* context = kit::GraphicsContext::current();
    if (context == nullptr) return;
    context->setFillColor(kit::Color::whiteColor());
    context->fillPath();  // no path begun, so only the white fill stays
    context->setStrokeColor(color);
    context->setLineWidth(lineWidth);
    context->moveTo(start);
    context->addLineTo(lastpoint);
    context->strokePath();
}

}  // namespace mw

/*
 * Keeps a progress value and works out from it the percentage text, the rectangle of the bar and a
 * JSON description of the view.
 */
#include "kit/widgets/striped_progress_view.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/format.h"

namespace kit {

StripedProgressView::~StripedProgressView() = default;

void StripedProgressView::setProgress(double progress, bool animated) {
    // Comparisons with NaN are false, so std::clamp would not bring it into range; it becomes 0
    // first.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    lastAnimated_ = animated;
}

std::string StripedProgressView::text() const {
    return format("%.0f%%", progress_ * 100);
}

Rect StripedProgressView::progressRect() const {
    const Rect inner(progressInset, progressInset, std::max(0.0, bounds().width() - 2 * progressInset),
                     std::max(0.0, bounds().height() - 2 * progressInset));
    // In bounds of 200 by 10 with an inset of 2, progress 0.5 gives x 2, y 2, width 98, height 6.
    return Rect(inner.x(), inner.y(), inner.width() * progress_, inner.height());
}

void StripedProgressView::describeExtra(Json& out) const {
    out["progress"] = progress_;
    if (showsText) out["text"] = text();
    out["progressColor"] = colorJson(progressColor);
    if (trackColor) out["trackColor"] = colorJson(*trackColor);
    if (flat) out["flat"] = true;
    // Left out for a flat bar, which has no stripes to move.
    if (!flat && stripesAnimated) out["stripesAnimated"] = true;
    if (borderRadius != 0) out["borderRadius"] = borderRadius;
    if (progressInset != 0) out["progressInset"] = progressInset;
    const Rect bar = progressRect();
    out["progressRect"] = Json::array({bar.x(), bar.y(), bar.width(), bar.height()});
}

}  // namespace kit

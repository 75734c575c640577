#include "kit/ui/label.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/text_metrics.h"

namespace kit {

Label::~Label() = default;

void Label::setText(const std::string& text) {
    text_ = text;
    attributedText_.reset();
    fitDidChange();
}

void Label::setAttributedText(std::optional<AttributedString> attributed) {
    text_ = attributed ? attributed->string() : std::string();
    attributedText_ = std::move(attributed);
    fitDidChange();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    fitDidChange();
}

void Label::setNumberOfLines(int lines) {
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    fitDidChange();
}

void Label::setLineBreakMode(LineBreak mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    fitDidChange();
}

void Label::fitDidChange() {
    setNeedsLayout();
    if (auto parent = superview()) parent->subviewFitDidChange(*this);
}

Size Label::sizeThatFits(const Size& size) const {
    const double width = numberOfLines_ == 1 ? 0 : size.width;
    const Size measured = textSizeAt(1, width, std::max(0, numberOfLines_));
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

Size Label::textSizeAt(double scale, double maxWidth, int maxLines) const {
    const LineBreakMode mode = wrapModeFor(lineBreakMode_);
    const Font font = font_.withSize(font_.size * scale);
    if (!attributedText_) return textSize(text_, font, maxWidth, mode, maxLines);
    if (scale == 1) return attributedText_->size(font, maxWidth, mode, maxLines);
    AttributedString scaled(attributedText_->string());
    for (const auto& run : attributedText_->runs()) {
        if (run.font) scaled.addFont(run.font->withSize(run.font->size * scale), run.range);
    }
    return scaled.size(font, maxWidth, mode, maxLines);
}

bool Label::fitsAt(double scale) const {
    const Size box = bounds().size;
    if (numberOfLines_ == 1) return textSizeAt(scale, 0, 1).width <= box.width;
    const Size all = textSizeAt(scale, box.width, 0);
    if (all.width > box.width || all.height > box.height) return false;
    return numberOfLines_ <= 0 || textSizeAt(scale, box.width, numberOfLines_).height >= all.height;
}

double Label::drawnScale() const {
    if (!adjustsFontSizeToFitWidth || text_.empty() || font_.size <= 0 || fitsAt(1)) return 1;
    const double floor = std::clamp(minimumScaleFactor, 0.0, 1.0);
    double scale = floor;
    if (numberOfLines_ == 1) {
        // Widths scale exactly with the size, so the width says the scale.
        const double width = textSizeAt(1, 0, 1).width;
        scale = std::max(floor, bounds().width() / width);
    } else if (floor == 0 || fitsAt(floor)) {
        // Lines are whole points high and break elsewhere as the size moves:
        // the largest scale that fits is searched for.
        double fits = floor;
        double tooLarge = 1;
        for (int step = 0; step < 24; ++step) {
            const double middle = (fits + tooLarge) / 2;
            if (fitsAt(middle)) {
                fits = middle;
            } else {
                tooLarge = middle;
            }
        }
        scale = fits;
    }
    // Sizes in thousandths of a point, rounded down so the text still fits.
    const double size = std::floor(font_.size * scale * 1000) / 1000;
    // A text that fits at no readable size is drawn at the floor, or its own size, and cut.
    if (size < 1) return floor > 0 ? floor : 1;
    return std::max(floor, size / font_.size);
}

Font Label::drawnFont() const {
    const double scale = drawnScale();
    return scale == 1 ? font_ : font_.withSize(font_.size * scale);
}

void Label::describeExtra(Json& out) const {
    out["text"] = text_;
    // The page draws the text at the size it is drawn at, shrunk or not.
    const double scale = drawnScale();
    out["font"] = Json::array({font_.name, font_.size * scale});
    out["textColor"] = colorJson(textColor);
    if (textAlignment != TextAlignment::Left) out["alignment"] = toString(textAlignment);
    if (numberOfLines_ != 1) out["lines"] = numberOfLines_;
    // Only the wrapping tells how lines break (see wrapModeFor).
    if (numberOfLines_ != 1 && wrapModeFor(lineBreakMode_) == LineBreakMode::CharWrap) out["wrap"] = "char";
    if (attributedText_) {
        Json runs = Json::array();
        for (const auto& run : attributedText_->runs()) {
            if (!run.font && !run.color) continue;
            Json item = Json::object();
            item["range"] = Json::array({run.range.location, run.range.length});
            if (run.font) item["font"] = Json::array({run.font->name, run.font->size * scale});
            if (run.color) item["color"] = colorJson(*run.color);
            runs.push_back(std::move(item));
        }
        if (!runs.empty()) out["runs"] = std::move(runs);
    }
    if (!enabled) out["enabled"] = false;
}

}  // namespace kit

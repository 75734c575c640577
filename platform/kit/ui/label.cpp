#include "kit/ui/label.h"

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

void Label::fitDidChange() {
    setNeedsLayout();
    if (auto parent = superview()) parent->subviewFitDidChange(*this);
}

Size Label::sizeThatFits(const Size& size) const {
    const double width = numberOfLines == 1 ? 0 : size.width;
    const int lines = numberOfLines < 0 ? 0 : numberOfLines;
    const LineBreakMode mode = wrapModeFor(lineBreakMode);
    const Size measured = attributedText_ ? attributedText_->size(font_, width, mode, lines)
                                          : textSize(text_, font_, width, mode, lines);
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

void Label::describeExtra(Json& out) const {
    out["text"] = text_;
    out["font"] = Json::array({font_.name, font_.size});
    out["textColor"] = colorJson(textColor);
    if (textAlignment != TextAlignment::Left) out["alignment"] = toString(textAlignment);
    if (numberOfLines != 1) out["lines"] = numberOfLines;
    if (attributedText_) {
        Json runs = Json::array();
        for (const auto& run : attributedText_->runs()) {
            if (!run.font && !run.color) continue;
            Json item = Json::object();
            item["range"] = Json::array({run.range.location, run.range.length});
            if (run.font) item["font"] = Json::array({run.font->name, run.font->size});
            if (run.color) item["color"] = colorJson(*run.color);
            runs.push_back(std::move(item));
        }
        if (!runs.empty()) out["runs"] = std::move(runs);
    }
    if (!enabled) out["enabled"] = false;
}

}  // namespace kit

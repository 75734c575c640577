#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/range.h"
#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/geometry.h"
#include "kit/ui/text_style.h"

namespace kit {

// Text with a font and a colour per UTF-16 code unit, set over ranges the way
// screens colour part of a label ("已投 <red>30%</red>"). Where nothing is set
// the view's own font and colour apply. Ranges past the end are clamped.
class AttributedString {
  public:
    struct Run {
        Range range;
        std::optional<Font> font;
        std::optional<Color> color;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, std::optional<Font> font = std::nullopt,
                              std::optional<Color> color = std::nullopt);

    const std::string& string() const { return text_; }
    // Length in UTF-16 code units.
    std::size_t length() const { return fonts_.size(); }

    void addFont(const Font& font, Range range);
    void addColor(const Color& color, Range range);
    void append(const AttributedString& other);

    std::optional<Font> fontAt(std::size_t index) const;
    std::optional<Color> colorAt(std::size_t index) const;
    // The maximal runs of equal attributes, in order, covering the whole text.
    std::vector<Run> runs() const;

    // Measured with the text-metric model, each character in its own font (or
    // `base` where none is set). One line per paragraph when maxWidth is 0 or
    // less; wrapped text that mixes fonts is measured in the largest of them.
    Size size(const Font& base, double maxWidth = 0, LineBreakMode mode = LineBreakMode::WordWrap,
              int maxLines = 0) const;

    bool operator==(const AttributedString&) const = default;

  private:
    std::string text_;
    std::vector<std::optional<Font>> fonts_;
    std::vector<std::optional<Color>> colors_;
};

}  // namespace kit

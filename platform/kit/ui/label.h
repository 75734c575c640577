#pragma once

#include <optional>
#include <string>

#include "kit/ui/attributed_string.h"
#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/text_style.h"
#include "kit/ui/view.h"

namespace kit {

// A read-only text. Sizes come from the text-metric model (text_metrics.h).
// As on the phone platform a label takes no touches unless told to.
class Label : public View {
  public:
    Label() { userInteractionEnabled = false; }
    explicit Label(const Rect& frame) : View(frame) { userInteractionEnabled = false; }
    ~Label() override;

    std::string className() const override { return "UILabel"; }

    // Setting the text drops any attributed text; setting attributed text sets
    // the text to its characters. The text and the face change what the label
    // measures: the view that sizes it hears of it (subviewFitDidChange), so
    // the order they are set in makes no difference.
    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    virtual void setAttributedText(std::optional<AttributedString> attributed);
    const Font& font() const { return font_; }
    void setFont(const Font& font);

    Color textColor = Color::blackColor();
    std::optional<Color> highlightedTextColor;
    TextAlignment textAlignment = TextAlignment::Left;
    // 0 means as many lines as the text needs.
    int numberOfLines = 1;
    LineBreak lineBreakMode = LineBreak::TruncatingTail;
    bool enabled = true;
    bool highlighted = false;
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;
    std::optional<Color> shadowColor;
    Size shadowOffset{0, -1};

    // One line: the whole text on one line. Several lines: wrapped in
    // size.width (no limit when 0), at most numberOfLines. Rounded up to whole
    // points; the empty text is 0 × 0.
    Size sizeThatFits(const Size& size) const override;

    void describeExtra(Json& out) const override;

  private:
    void fitDidChange();

    Font font_ = Font::defaultFont();
    std::string text_;
    std::optional<AttributedString> attributedText_;
};

}  // namespace kit

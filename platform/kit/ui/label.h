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

    // 0 means as many lines as the text needs. Both change what the label
    // measures, so the view that sizes it hears of them as of the text.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreak lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreak mode);

    Color textColor = Color::blackColor();
    std::optional<Color> highlightedTextColor;
    TextAlignment textAlignment = TextAlignment::Left;
    bool enabled = true;
    bool highlighted = false;
    // The text is drawn smaller, in proportion, where it would not fit the
    // label's bounds: one line to the width; several lines to the width and
    // height on the lines allowed. Never below minimumScaleFactor × the font's
    // size when that is above 0; 0 sets no floor. What is still too long is
    // then cut as lineBreakMode says. The label's measured size stays that of
    // its own font, as on the phone.
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;
    std::optional<Color> shadowColor;
    Size shadowOffset{0, -1};

    // One line: the whole text on one line. Several lines: wrapped in
    // size.width (no limit when 0), at most numberOfLines. Rounded up to whole
    // points; the empty text is 0 × 0.
    Size sizeThatFits(const Size& size) const override;

    // The share of the font's size the text is drawn at in the current bounds:
    // 1 unless the label shrinks its text to fit and it would not.
    double drawnScale() const;
    // The font the text is drawn in: its own at drawnScale().
    Font drawnFont() const;
    // The text's size, unrounded, with every font at `scale` of its size, on
    // at most maxLines lines (0: all) wrapped in maxWidth (0: one line a
    // paragraph).
    Size textSizeAt(double scale, double maxWidth, int maxLines) const;

    void describeExtra(Json& out) const override;

  private:
    void fitDidChange();
    bool fitsAt(double scale) const;

    Font font_ = Font::defaultFont();
    std::string text_;
    std::optional<AttributedString> attributedText_;
    int numberOfLines_ = 1;
    LineBreak lineBreakMode_ = LineBreak::TruncatingTail;
};

}  // namespace kit

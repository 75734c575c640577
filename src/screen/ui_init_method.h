#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/geometry.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_style.h"
#include "kit/ui/view.h"

namespace mw {

// The unit of the view factories below; it has no members of its own.
class UIInitMethod {};

// The factories make a view, configure it and, when a parent is given, add it
// there (the parent then holds it; otherwise the caller must). Frames are in
// the parent's coordinates.

// What the screens' labels differ by. A label of a look is one line on a
// clear background, in kit's default face and black, unless the look says
// otherwise; a background of nullopt leaves the label without one.
struct LabelLook {
    kit::Font font = kit::Font::defaultFont();
    kit::Color textColor = kit::Color::blackColor();
    kit::TextAlignment alignment = kit::TextAlignment::Left;
    // 0: as many lines as the text needs.
    int numberOfLines = 1;
    kit::LineBreak lineBreak = kit::LineBreak::TruncatingTail;
    std::optional<kit::Color> background = kit::Color::clear();
    // With a text: as many lines as it needs, wrapped at words, the label's
    // size the text's in the frame's width (the origin stays).
    bool fitHeight = false;
    // The text's shadow; each left unset keeps the label's own (no colour, so
    // no shadow drawn, and kit's offset).
    std::optional<kit::Color> shadowColor = std::nullopt;
    std::optional<kit::Size> shadowOffset = std::nullopt;
};

// The one label factory: a label at `frame` (the parent's coordinates) of the
// look, showing `text` when given, added to `parent` when given.
std::shared_ptr<kit::Label> UIInitLabel(const kit::Rect& frame, const LabelLook& look,
                                        const std::optional<std::string>& text = std::nullopt,
                                        kit::View* parent = nullptr);

// A label in the factories' order of parameters, made by the look factory
// above: with `shadow` the shadow colour (when given) and the offset are set,
// without it the label keeps its own shadow whatever the two say.
std::shared_ptr<kit::Label> UIInitLabelWithShadow(const std::shared_ptr<kit::View>& parent,
                                                  kit::TextAlignment alignment,
                                                  const std::optional<std::string>& text,
                                                  const kit::Font& font, const kit::Color& textColor,
                                                  bool fitHeight, bool shadow,
                                                  const std::optional<kit::Color>& shadowColor,
                                                  const kit::Rect& frame, const kit::Size& shadowOffset);

// UIInitLabelWithShadow without a shadow.
std::shared_ptr<kit::Label> UIInitLabel(const std::shared_ptr<kit::View>& parent,
                                        kit::TextAlignment alignment, const std::optional<std::string>& text,
                                        const kit::Font& font, const kit::Color& textColor, bool fitHeight,
                                        const kit::Rect& frame);

// What the screens' buttons differ by.
struct ButtonLook {
    kit::ButtonType type = kit::ButtonType::Custom;
    std::optional<kit::Font> font = std::nullopt;
    // The normal and the highlighted title colours; unset leaves kit's.
    std::optional<kit::Color> titleColor = std::nullopt;
    std::optional<kit::Color> highlightedTitleColor = std::nullopt;
    std::optional<kit::Color> background = std::nullopt;
    double cornerRadius = 0;
    // Clips the content to the rounded corners.
    bool clipsToBounds = false;
};

// The one button factory: a button at `frame` of the look, titled `title` in
// the normal state when given, added to `parent` when given.
std::shared_ptr<kit::Button> UIInitButton(const kit::Rect& frame, const ButtonLook& look,
                                          const std::optional<std::string>& title = std::nullopt,
                                          kit::View* parent = nullptr);

// A table view; the data source and the delegate are set only when given.
std::shared_ptr<kit::TableView> UIInitTableView(const std::shared_ptr<kit::View>& parent,
                                                const std::shared_ptr<kit::TableViewDataSource>& dataSource,
                                                const std::shared_ptr<kit::TableViewDelegate>& delegate,
                                                kit::TableViewStyle style,
                                                kit::TableViewCellSeparatorStyle separatorStyle,
                                                const kit::Rect& frame);
// The same for a table made elsewhere (a table of the screen's own kind).
void UIInitTableView(const std::shared_ptr<kit::View>& parent,
                     const std::shared_ptr<kit::TableViewDataSource>& dataSource,
                     const std::shared_ptr<kit::TableViewDelegate>& delegate,
                     kit::TableViewCellSeparatorStyle separatorStyle,
                     const std::shared_ptr<kit::TableView>& table);

// An image view filling its frame (aspect fill, clipped) that takes touches.
std::shared_ptr<kit::ImageView> UIInitImageView(const std::shared_ptr<kit::View>& parent,
                                                const std::shared_ptr<const kit::Image>& image,
                                                const kit::Rect& frame);

// A plain view: UIInitViewWithBorder without border or corners.
std::shared_ptr<kit::View> UIInitView(const std::shared_ptr<kit::View>& parent,
                                      const kit::Color& backgroundColor, const kit::Rect& frame);

// A plain view; the border only with both a colour and a width, the corner
// radius when it is not 0 (the content is not clipped).
std::shared_ptr<kit::View> UIInitViewWithBorder(const std::shared_ptr<kit::View>& parent,
                                                const kit::Color& backgroundColor,
                                                const std::optional<kit::Color>& borderColor,
                                                const kit::Rect& frame, double borderWidth,
                                                double cornerRadius);

}  // namespace mw

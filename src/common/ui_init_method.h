#pragma once

#include <memory>
#include <optional>
#include <string>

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

// A label: UIInitLabelWithShadow without a shadow.
std::shared_ptr<kit::Label> UIInitLabel(const std::shared_ptr<kit::View>& parent,
                                        kit::TextAlignment alignment, const std::optional<std::string>& text,
                                        const kit::Font& font, const kit::Color& textColor, bool fitHeight,
                                        const kit::Rect& frame);

// A one-line label on a clear background. With fitHeight and a text, it takes
// as many lines as the text needs, wrapped at words, and its size becomes the
// text's size in the frame's width (the origin stays). With shadow, the
// shadow colour (when given) and the offset are set.
std::shared_ptr<kit::Label> UIInitLabelWithShadow(const std::shared_ptr<kit::View>& parent,
                                                  kit::TextAlignment alignment,
                                                  const std::optional<std::string>& text,
                                                  const kit::Font& font, const kit::Color& textColor,
                                                  bool fitHeight, bool shadow,
                                                  const std::optional<kit::Color>& shadowColor,
                                                  const kit::Rect& frame, const kit::Size& shadowOffset);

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

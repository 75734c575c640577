/*
 * Makes and configures the screens' labels, buttons, tables, image views and plain views, so that
 * callers pass only what differs. The variants of a kind funnel into one function: both positional
 * label factories end in the LabelLook one, the table maker hands its new table to the overload
 * that configures it, and UIInitView calls the bordered version with no border. An absent parent,
 * text or image simply skips its step.
 */
#include "screen/ui_init_method.h"

#include <cmath>

#include "kit/ui/text_metrics.h"

namespace mw {

namespace {
// The height a fitted label may take: in effect unlimited.
constexpr double kFitHeightLimit = 9999.9;
}  // namespace

std::shared_ptr<kit::Label> UIInitLabel(const kit::Rect& frame, const LabelLook& look,
                                        const std::optional<std::string>& text, kit::View* parent) {
    auto label = kit::make<kit::Label>(frame);
    label->backgroundColor = look.background;
    label->textAlignment = look.alignment;
    label->textColor = look.textColor;
    label->setFont(look.font);
    if (text) label->setText(*text);
    label->setNumberOfLines(look.numberOfLines);
    label->setLineBreakMode(look.lineBreak);
    if (look.shadowColor) label->shadowColor = look.shadowColor;
    if (look.shadowOffset) label->shadowOffset = *look.shadowOffset;
    if (parent) parent->addSubview(label);
    // Runs after the look's line count and break mode were applied and overrides both; without a
    // text there is nothing to measure and the frame stays as given.
    if (text && look.fitHeight) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(kit::LineBreak::WordWrapping);
        const kit::Size fitted = kit::textSize(*text, look.font, frame.width(), kit::LineBreakMode::WordWrap);
        // Rounded up so that a fraction of a point can't cut off a line or force another wrap: a
        // text measured at 150.2 by 33.4 gets a label of 151 by 34. The width can shrink below the
        // frame's, so alignment then works within the narrower label.
        label->setFrame(kit::Rect(
            frame.origin, {std::ceil(fitted.width), std::min(kFitHeightLimit, std::ceil(fitted.height))}));
    }
    return label;
}

std::shared_ptr<kit::Label> UIInitLabelWithShadow(const std::shared_ptr<kit::View>& parent,
                                                  kit::TextAlignment alignment,
                                                  const std::optional<std::string>& text,
                                                  const kit::Font& font, const kit::Color& textColor,
                                                  bool fitHeight, bool shadow,
                                                  const std::optional<kit::Color>& shadowColor,
                                                  const kit::Rect& frame, const kit::Size& shadowOffset) {
    // Fields not named here keep LabelLook's defaults: one line, cut at the tail, clear
    // background. Designated initializers must follow the struct's declaration order, so
    // reordering LabelLook's fields can break this line.
    LabelLook look{.font = font, .textColor = textColor, .alignment = alignment, .fitHeight = fitHeight};
    if (shadow) {
        look.shadowColor = shadowColor;
        look.shadowOffset = shadowOffset;
    }
    // An empty shared pointer gives a null raw pointer here, which the look factory takes as no
    // parent.
    return UIInitLabel(frame, look, text, parent.get());
}

std::shared_ptr<kit::Label> UIInitLabel(const std::shared_ptr<kit::View>& parent,
                                        kit::TextAlignment alignment, const std::optional<std::string>& text,
                                        const kit::Font& font, const kit::Color& textColor, bool fitHeight,
                                        const kit::Rect& frame) {
    // With shadow false, neither the colour nor the offset passed here reaches the look.
    return UIInitLabelWithShadow(parent, alignment, text, font, textColor, fitHeight, false, std::nullopt,
                                 frame, kit::Size{0, 0});
}

std::shared_ptr<kit::Button> UIInitButton(const kit::Rect& frame, const ButtonLook& look,
                                          const std::optional<std::string>& title, kit::View* parent) {
    auto button = kit::Button::withType(look.type);
    button->setFrame(frame);
    if (look.background) button->backgroundColor = look.background;
    if (look.font) button->titleLabel()->setFont(*look.font);
    if (title) button->setTitle(*title, kit::ControlState::Normal);
    if (look.titleColor) button->setTitleColor(look.titleColor, kit::ControlState::Normal);
    if (look.highlightedTitleColor)
        button->setTitleColor(look.highlightedTitleColor, kit::ControlState::Highlighted);
    // A radius of 0 counts as not set, so the layer keeps its own.
    if (look.cornerRadius != 0) button->layer.cornerRadius = look.cornerRadius;
    if (look.clipsToBounds) button->clipsToBounds = true;
    if (parent) parent->addSubview(button);
    return button;
}

std::shared_ptr<kit::TableView> UIInitTableView(const std::shared_ptr<kit::View>& parent,
                                                const std::shared_ptr<kit::TableViewDataSource>& dataSource,
                                                const std::shared_ptr<kit::TableViewDelegate>& delegate,
                                                kit::TableViewStyle style,
                                                kit::TableViewCellSeparatorStyle separatorStyle,
                                                const kit::Rect& frame) {
    // The overload below does the rest, so a table made here and one passed in are set up alike.
    auto table = kit::make<kit::TableView>(frame, style);
    UIInitTableView(parent, dataSource, delegate, separatorStyle, table);
    return table;
}

void UIInitTableView(const std::shared_ptr<kit::View>& parent,
                     const std::shared_ptr<kit::TableViewDataSource>& dataSource,
                     const std::shared_ptr<kit::TableViewDelegate>& delegate,
                     kit::TableViewCellSeparatorStyle separatorStyle,
                     const std::shared_ptr<kit::TableView>& table) {
    // Follows its screen when the container resizes it after it was built.
    table->autoresizingMask = kit::AutoresizingMask::FlexibleWidth |
                              kit::AutoresizingMask::FlexibleTopMargin |
                              kit::AutoresizingMask::FlexibleHeight;
    if (dataSource) table->setDataSource(dataSource);
    // Only a weak pointer is handed over, so the caller must keep the delegate alive for as long
    // as the table should report to it.
    if (delegate) table->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(delegate));
    table->separatorStyle = separatorStyle;
    table->setBackgroundView(nullptr);
    if (parent) parent->addSubview(table);
}

std::shared_ptr<kit::ImageView> UIInitImageView(const std::shared_ptr<kit::View>& parent,
                                                const std::shared_ptr<const kit::Image>& image,
                                                const kit::Rect& frame) {
    auto imageView = kit::make<kit::ImageView>(frame);
    // Aspect fill covers the whole frame and may spill over it: a 200 by 100 image in a 100 by 100
    // frame is drawn 200 wide, so clipping has to cut the extra 100.
    imageView->contentMode = kit::ContentMode::ScaleAspectFill;
    imageView->clipsToBounds = true;
    if (image) imageView->image = image;
    imageView->userInteractionEnabled = true;
    if (parent) parent->addSubview(imageView);
    return imageView;
}

std::shared_ptr<kit::View> UIInitView(const std::shared_ptr<kit::View>& parent,
                                      const kit::Color& backgroundColor, const kit::Rect& frame) {
    // Width 0 and radius 0 make the bordered version skip both layer steps.
    return UIInitViewWithBorder(parent, backgroundColor, std::nullopt, frame, 0, 0);
}

std::shared_ptr<kit::View> UIInitViewWithBorder(const std::shared_ptr<kit::View>& parent,
                                                const kit::Color& backgroundColor,
                                                const std::optional<kit::Color>& borderColor,
                                                const kit::Rect& frame, double borderWidth,
                                                double cornerRadius) {
    auto view = kit::make<kit::View>(frame);
    view->backgroundColor = backgroundColor;
    if (parent) parent->addSubview(view);
    // A width without a colour, or a colour without a width, leaves the layer's border untouched;
    // the radius below applies either way.
    if (borderWidth != 0 && borderColor) {
        view->layer.borderWidth = borderWidth;
        view->layer.borderColor = *borderColor;
    }
    if (cornerRadius != 0) view->layer.cornerRadius = cornerRadius;
    return view;
}

}  // namespace mw

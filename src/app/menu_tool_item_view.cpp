/*
 * Lays out one shortcut tile in init: a picture centred across the tile and a small label under
 * it. Both start without content, to be filled through the public members.
 */
#include "app/menu_tool_item_view.h"

#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kIconSize = 24;
constexpr double kIconTop = 8;
// The picture ends at 8 + 24 = 32, which is where the name starts.
constexpr double kNameTop = 32;
constexpr double kNameHeight = 15;
}  // namespace

MenuToolItemView::~MenuToolItemView() = default;

void MenuToolItemView::init() {
    const double width = frame().width();
    // In a tile 80 wide the picture starts at (80 - 24) / 2 = 28.
    icon = kit::make<kit::ImageView>(kit::Rect((width - kIconSize) / 2, kIconTop, kIconSize, kIconSize));
    icon->backgroundColor = kit::Color::clear();
    addSubview(icon);

    name = UIInitLabel(kit::Rect(0, kNameTop, width, kNameHeight),
                       LabelLook{.font = kit::Font::systemFont(8),
                                 .textColor = kit::Color::whiteColor(),
                                 .alignment = kit::TextAlignment::Center,
                                 .lineBreak = kit::LineBreak::WordWrapping,
                                 .background = std::nullopt},
                       std::nullopt, this);
}

}  // namespace mw

#include "app/menu_tool_item_view.h"

namespace mw {

namespace {
constexpr double kIconSize = 24;
constexpr double kIconTop = 8;
constexpr double kNameTop = 32;
constexpr double kNameHeight = 15;
}  // namespace

MenuToolItemView::~MenuToolItemView() = default;

void MenuToolItemView::init() {
    const double width = frame().width();
    icon = kit::make<kit::ImageView>(kit::Rect((width - kIconSize) / 2, kIconTop, kIconSize, kIconSize));
    icon->backgroundColor = kit::Color::clear();
    addSubview(icon);

    name = kit::make<kit::Label>(kit::Rect(0, kNameTop, width, kNameHeight));
    name->textAlignment = kit::TextAlignment::Center;
    name->textColor = kit::Color::whiteColor();
    name->setFont(kit::Font::systemFont(8));
    name->setLineBreakMode(kit::LineBreak::WordWrapping);
    addSubview(name);
}

}  // namespace mw

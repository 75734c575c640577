#include "account/black_list_cell.h"

#include "kit/ui/image.h"
#include "screen/ui_init_method.h"

namespace mw {

BlackListCell::~BlackListCell() = default;

void BlackListCell::init() {
    const auto self = sharedAs<kit::View>();
    const double width = frame().width();
    NameLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                            kit::Color::blackColor(), false, kit::Rect(10, 8, width, 20));
    idLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                          kit::Color::grayColor(), false, kit::Rect(10, 32, 200, 20));
    timeLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(12),
                            kit::Color::grayColor(), false, kit::Rect(width - 80, 8, 80, 15));
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    moreBtn->setFrame(kit::Rect(285, 25, 30, 30));
    moreBtn->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Highlighted);
    addSubview(moreBtn);
}

}  // namespace mw

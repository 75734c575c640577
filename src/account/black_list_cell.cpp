/*
 * Builds the three labels and the arrow button of a black-list row and keeps them in the cell's
 * fields, which are empty until init has run.
 */
#include "account/black_list_cell.h"

#include "kit/ui/image.h"
#include "screen/ui_init_method.h"

namespace mw {

BlackListCell::~BlackListCell() = default;

void BlackListCell::init() {
    const auto self = sharedAs<kit::View>();
    // Read once: the date label is placed from the width the cell has at this moment.
    const double width = frame().width();
    NameLabel = UIInitLabel(kit::Rect(10, 8, width, 20), LabelLook{.font = kit::Font::boldSystemFont(15)},
                            std::nullopt, self.get());
    idLabel =
        UIInitLabel(kit::Rect(10, 32, 200, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
    // Ends flush with the right edge: in a cell 320 wide it runs from 240 to 320.
    timeLabel =
        UIInitLabel(kit::Rect(width - 80, 8, 80, 15),
                    LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Placed from the left edge whatever the width, covering 285 to 315.
    moreBtn->setFrame(kit::Rect(285, 25, 30, 30));
    moreBtn->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Highlighted);
    addSubview(moreBtn);
}

}  // namespace mw

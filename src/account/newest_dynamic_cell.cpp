#include "account/newest_dynamic_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

NewestDynamicCell::~NewestDynamicCell() = default;

void NewestDynamicCell::init() {
    const auto self = sharedAs<NewestDynamicCell>();
    const double width = bounds().width();
    const kit::Color grey = kit::Color::darkGrayColor();
    titleLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                             grey, false, kit::Rect(10, 5, width, 30));
    NameLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                            kFigureBlue, false, kit::Rect(100, 5, width, 30));
    timeLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(10), grey,
                            false, kit::Rect(10, 35, width, 15));
}

}  // namespace mw

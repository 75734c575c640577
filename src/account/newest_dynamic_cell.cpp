/*
 * Builds a row's three labels at fixed offsets inside the cell. The label pointers are null until
 * init has run, so it must come before any text is set.
 */
#include "account/newest_dynamic_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

NewestDynamicCell::~NewestDynamicCell() = default;

void NewestDynamicCell::init() {
    const auto self = sharedAs<NewestDynamicCell>();
    const double width = bounds().width();
    const kit::Color grey = kit::Color::darkGrayColor();
    titleLabel = UIInitLabel(kit::Rect(10, 5, width, 30),
                             LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = grey},
                             std::nullopt, self.get());
    // The left edge of 100 is provisional: showSample replaces this frame once it has measured the
    // grey text.
    NameLabel = UIInitLabel(kit::Rect(100, 5, width, 30),
                            LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = kFigureBlue},
                            std::nullopt, self.get());
    // Starts at 35, where the 30-high title ends, and stops at 50, inside the page's 65-high rows.
    timeLabel = UIInitLabel(kit::Rect(10, 35, width, 15),
                            LabelLook{.font = kit::Font::boldSystemFont(10), .textColor = grey}, std::nullopt,
                            self.get());
}

}  // namespace mw

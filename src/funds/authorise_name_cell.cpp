/*
 * Lays out a row as two labels placed side by side in the content view, so that its owner only has
 * to set their texts.
 */
#include "funds/authorise_name_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

AuthoriseNameCell::~AuthoriseNameCell() = default;

void AuthoriseNameCell::createView() {
    const double width = mainScreenSize().width;
    const kit::Color grey = kit::Color::rgb(145, 145, 145);
    const kit::Font font = kit::Font::systemFont(14);
    titleL = UIInitLabel(kit::Rect(15, 0, 100, 44), LabelLook{.font = font, .textColor = grey}, std::string(),
                         contentView().get());
    // Leaves a 15-point right margin: on a 320-point screen, 130 + 175 ends at 305.
    infoL = UIInitLabel(kit::Rect(130, 0, width - 145, 44), LabelLook{.font = font, .textColor = grey},
                        std::string(), contentView().get());
}

}  // namespace mw

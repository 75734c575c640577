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
    titleL = UIInitLabel(contentView(), kit::TextAlignment::Left, std::string(), font, grey, false,
                         kit::Rect(15, 0, 100, 44));
    infoL = UIInitLabel(contentView(), kit::TextAlignment::Left, std::string(), font, grey, false,
                        kit::Rect(130, 0, width - 145, 44));
}

}  // namespace mw

/*
 * Builds the row's two labels in the constructor, placed by the screen's width, so the cell needs
 * no separate set-up call.
 */
#include "account/user_info_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

UserInfoCell::UserInfoCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = mainScreenSize().width;
    const kit::Font font = kit::Font::systemFont(14);
    titleL = UIInitLabel(kit::Rect(15, 0, 120, 44), LabelLook{.font = font, .textColor = kFormText},
                         std::nullopt, contentView().get());
    // Keeps the caption's margin of 15 on the right: at a width of 320 it spans 145 to 305, clear
    // of the caption's end at 135.
    infoL =
        UIInitLabel(kit::Rect(width - 160 - 15, 0, 160, 44),
                    LabelLook{.font = font, .textColor = kFormText, .alignment = kit::TextAlignment::Right},
                    std::nullopt, contentView().get());
}

UserInfoCell::~UserInfoCell() = default;

}  // namespace mw

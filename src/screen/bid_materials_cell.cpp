#include "screen/bid_materials_cell.h"

#include <utility>

#include "screen/bid_cell_picture.h"
#include "screen/ui_init_method.h"

namespace mw {

BidMaterialsCell::BidMaterialsCell(kit::TableViewCellStyle style, std::string reuseIdentifier,
                                   const Look& look)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();
    const kit::Font caption = kit::Font::boldSystemFont(13);
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(5, 5, 200, 20));
    typeView = addBidCellPicture(content, kit::Rect(titleLabel->frame().maxX() - 10, 5, 20, 20));
    UIInitLabel(content, kit::TextAlignment::Left, std::string(look.firstCaption), caption, grey, false,
                kit::Rect(5, 32, 90, 20));
    UIInitLabel(content, kit::TextAlignment::Left, std::string("未通过资料:"), caption, grey, false,
                kit::Rect(120, 32, 90, 20));
    nopostLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, caption, grey, false,
                              kit::Rect(80, 32, 20, 20));
    nopassLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, caption, grey, false,
                              kit::Rect(195, 32, 200, 20));
    roundimgView = addBidCellPicture(content, kit::Rect(250, 17, 30, 30));
    progressLabel = UIInitLabel(content, look.progressAlignment, std::nullopt,
                                kit::Font::systemFont(look.progressFontSize), kit::Color::whiteColor(), false,
                                kit::Rect(look.progressX, 24, look.progressWidth, 15));
}

BidMaterialsCell::~BidMaterialsCell() = default;

}  // namespace mw

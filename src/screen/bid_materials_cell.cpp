/*
 * Builds a bid row's subviews once, at fixed frames in the content view. The Look passed in
 * decides the first caption and the progress label's font size, horizontal extent and alignment;
 * the rest is common to all kinds. Labels made without text and both pictures stay blank until the
 * public members are filled.
 */
#include "screen/bid_materials_cell.h"

#include <utility>

#include "screen/bid_cell_picture.h"
#include "screen/ui_init_method.h"

namespace mw {

BidMaterialsCell::BidMaterialsCell(kit::TableViewCellStyle style, std::string reuseIdentifier,
                                   const Look& look)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const LabelLook captionLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()};
    titleLabel = UIInitLabel(kit::Rect(5, 5, 200, 20), LabelLook{.font = kit::Font::boldSystemFont(14)},
                             std::nullopt, content.get());
    // The title's frame ends at 5 + 200 = 205, so the picture starts at 195 and covers its last 10
    // points.
    typeView = addBidCellPicture(content, kit::Rect(titleLabel->frame().maxX() - 10, 5, 20, 20));
    // The two captions keep their text for the cell's life, so no member holds them.
    UIInitLabel(kit::Rect(5, 32, 90, 20), captionLook, std::string(look.firstCaption), content.get());
    UIInitLabel(kit::Rect(120, 32, 90, 20), captionLook, std::string("未通过资料:"), content.get());
    nopostLabel = UIInitLabel(kit::Rect(80, 32, 20, 20), captionLook, std::nullopt, content.get());
    nopassLabel = UIInitLabel(kit::Rect(195, 32, 200, 20), captionLook, std::nullopt, content.get());
    roundimgView = addBidCellPicture(content, kit::Rect(250, 17, 30, 30));
    progressLabel = UIInitLabel(kit::Rect(look.progressX, 24, look.progressWidth, 15),
                                LabelLook{.font = kit::Font::systemFont(look.progressFontSize),
                                          .textColor = kit::Color::whiteColor(),
                                          .alignment = look.progressAlignment},
                                std::nullopt, content.get());
}

BidMaterialsCell::~BidMaterialsCell() = default;

}  // namespace mw

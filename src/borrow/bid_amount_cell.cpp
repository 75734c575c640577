/*
 * Lays out a bid's row once, in the constructor, and leaves the texts and pictures to be set
 * later. A derived cell passes a Look for the parts that differ and reaches the status icon,
 * period and value through the protected members.
 */
#include "borrow/bid_amount_cell.h"

#include <utility>

#include "screen/bid_cell_picture.h"
#include "screen/ui_init_method.h"

namespace mw {

BidAmountCell::BidAmountCell(kit::TableViewCellStyle style, std::string reuseIdentifier, const Look& look)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const LabelLook smallLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()};
    // The row's bounds are read once: a row 320 wide at this moment gets a title 320 wide.
    const double titleWidth = look.titleWidth.value_or(bounds().width());
    titleLabel = UIInitLabel(kit::Rect(5, 5, titleWidth, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, content.get());
    typeView = addBidCellPicture(content, kit::Rect(190, 8, 15, 15));
    statusImage_ =
        addBidCellPicture(content, kit::Rect(5, 31, look.statusSize.width, look.statusSize.height));
    moneyLabel = UIInitLabel(kit::Rect(look.moneyX, 30, 200, 20), smallLook, std::nullopt, content.get());
    periodText_ = UIInitLabel(kit::Rect(120, 30, 50, 20), smallLook, std::nullopt, content.get());
    // The caption is fixed text, so no member keeps its label.
    UIInitLabel(kit::Rect(look.captionX, 30, 100, 20), smallLook, std::string(look.caption), content.get());
    valueText_ = UIInitLabel(kit::Rect(look.valueX, 30, 200, 20), smallLook, std::nullopt, content.get());
}

BidAmountCell::~BidAmountCell() = default;

}  // namespace mw

#include "borrow/bid_amount_cell.h"

#include <utility>

#include "screen/bid_cell_picture.h"
#include "screen/ui_init_method.h"

namespace mw {

BidAmountCell::BidAmountCell(kit::TableViewCellStyle style, std::string reuseIdentifier, const Look& look)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();
    const kit::Font small = kit::Font::boldSystemFont(12);
    const double titleWidth = look.titleWidth.value_or(bounds().width());
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(5, 5, titleWidth, 20));
    typeView = addBidCellPicture(content, kit::Rect(190, 8, 15, 15));
    statusImage_ =
        addBidCellPicture(content, kit::Rect(5, 31, look.statusSize.width, look.statusSize.height));
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, small, grey, false,
                             kit::Rect(look.moneyX, 30, 200, 20));
    periodText_ = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, small, grey, false,
                              kit::Rect(120, 30, 50, 20));
    UIInitLabel(content, kit::TextAlignment::Left, std::string(look.caption), small, grey, false,
                kit::Rect(look.captionX, 30, 100, 20));
    valueText_ = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, small, grey, false,
                             kit::Rect(look.valueX, 30, 200, 20));
}

BidAmountCell::~BidAmountCell() = default;

}  // namespace mw

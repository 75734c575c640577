#include "account/bid_records_cell.h"

#include "common/color_tools.h"
#include "common/ui_init_method.h"

namespace mw {

BidRecordsCell::BidRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();
    billidLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(14),
                              kit::Color::darkGrayColor(), false, kit::Rect());
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Right, std::nullopt, kit::Font::boldSystemFont(14),
                             ColorTools::colorWithHexString("#e34f4f"), false, kit::Rect());
    stateView = kit::make<kit::ImageView>(kit::Rect(10, 34, 40, 20));
    stateView->contentMode = kit::ContentMode::ScaleAspectFit;
    content->addSubview(stateView);
    stateLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(12), grey,
                             false, kit::Rect(55, 34, 80, 20));
    numLabel = UIInitLabel(content, kit::TextAlignment::Right, std::nullopt, kit::Font::systemFont(12), grey,
                           false, kit::Rect());
    layoutSubviews();
}

BidRecordsCell::~BidRecordsCell() = default;

void BidRecordsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double side = width - 10 - kSideWidth;
    billidLabel->setFrame(kit::Rect(10, 8, side - 15, 20));
    moneyLabel->setFrame(kit::Rect(side, 8, kSideWidth, 20));
    numLabel->setFrame(kit::Rect(side, 34, kSideWidth, 20));
}

}  // namespace mw

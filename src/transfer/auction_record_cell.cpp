#include "transfer/auction_record_cell.h"

#include "kit/ui/application.h"

namespace mw {

AuctionRecordCell::~AuctionRecordCell() = default;

void AuctionRecordCell::init() {
    const double third = kit::Application::shared().mainScreenSize().width / 3;
    const auto column = [&](int index) {
        auto label = kit::make<kit::Label>(kit::Rect(third * index, kLabelTop, third, kLabelHeight));
        label->textAlignment = kit::TextAlignment::Center;
        label->font = kit::Font::systemFont(14);
        contentView()->addSubview(label);
        return label;
    };
    nameLabel = column(0);
    bidLabel = column(1);
    timeLabel = column(2);
}

}  // namespace mw

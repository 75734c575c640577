/*
 * Builds and fills a table row of three centred labels: a bidder, an amount and a time. Both bid
 * record screens get a row from dequeue() and then fill it through show(), which needs the labels
 * made in init().
 */
#include "transfer/auction_record_cell.h"

#include "common/main_screen.h"
#include "kit/ui/application.h"

namespace mw {

namespace {

// The amount stands out in orange between two grey columns.
const kit::Color kRecordGrey = kit::Color::rgb(127, 127, 127);
const kit::Color kBidOrange = kit::Color::rgb(255, 142, 93);

}  // namespace

AuctionRecordCell::~AuctionRecordCell() = default;

// Columns are thirds of the main screen, not of the cell: on a screen 375 wide each is 125,
// starting at 0, 125 and 250.
void AuctionRecordCell::init() {
    const double third = mainScreenSize().width / 3;
    const auto column = [&](int index, const kit::Color& colour) {
        auto label = kit::make<kit::Label>(kit::Rect(third * index, kLabelTop, third, kLabelHeight));
        label->textAlignment = kit::TextAlignment::Center;
        label->font = kit::Font::systemFont(14);
        label->textColor = colour;
        addSubview(label);
        return label;
    };
    nameLabel = column(0, kRecordGrey);
    bidLabel = column(1, kBidOrange);
    timeLabel = column(2, kRecordGrey);
}

std::shared_ptr<AuctionRecordCell> AuctionRecordCell::dequeue(kit::TableView& table,
                                                              const std::string& identifier) {
    // The cast also yields null for a pooled cell of another type, and a new cell is then made.
    auto cell = std::dynamic_pointer_cast<AuctionRecordCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<AuctionRecordCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    return cell;
}

// Replaces the three texts together, so a reused cell shows nothing of its previous bid.
void AuctionRecordCell::show(const std::string& name, const std::string& bid, const std::string& time) {
    nameLabel->setText(name);
    bidLabel->setText(bid);
    timeLabel->setText(time);
}

}  // namespace mw

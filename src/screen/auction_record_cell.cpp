/*
 * Builds a row of three text columns and supplies such rows from a table's reuse queue. dequeue()
 * gives the caller a recycled or new row, and show() then overwrites all three texts, so nothing
 * remains from the row's previous use.
 */
#include "screen/auction_record_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

AuctionRecordCell::~AuctionRecordCell() = default;

void AuctionRecordCell::init() {
    // Taken from the screen, not from the row's own bounds: at 375 pt the columns start at 0, 125
    // and 250.
    const double third = mainScreenSize().width / 3;
    const auto column = [&](int index, const kit::Color& colour) {
        return UIInitLabel(kit::Rect(third * index, kLabelTop, third, kLabelHeight),
                           LabelLook{.font = kit::Font::systemFont(14),
                                     .textColor = colour,
                                     .alignment = kit::TextAlignment::Center,
                                     .background = std::nullopt},
                           std::nullopt, this);
    };
    // The amount stands out in orange between two grey columns.
    nameLabel = column(0, kCaptionGrey);
    bidLabel = column(1, kAmountOrange);
    timeLabel = column(2, kCaptionGrey);
}

std::shared_ptr<AuctionRecordCell> AuctionRecordCell::dequeue(kit::TableView& table,
                                                              const std::string& identifier) {
    // The cast gives null both when the queue has no row and when the row is of another class;
    // either way a new one is made.
    auto cell = std::dynamic_pointer_cast<AuctionRecordCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<AuctionRecordCell>(kit::TableViewCellStyle::Default, identifier);
        // Set only on creation; a recycled row keeps it.
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    return cell;
}

// Needs the labels that init() creates.
void AuctionRecordCell::show(const std::string& name, const std::string& bid, const std::string& time) {
    nameLabel->setText(name);
    bidLabel->setText(bid);
    timeLabel->setText(time);
}

}  // namespace mw

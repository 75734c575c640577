/*
 * Lays out one tender row and colours its state badge. The constructor makes the views and leaves
 * the labels without text. Each layout pass then fits the two right-hand labels to the content
 * view's current width, while the others keep their frames. The badge colour is set separately,
 * from the tender's status.
 */
#include "account/bid_records_cell.h"

#include <algorithm>

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

const kit::Rect kNumFrame(260, 5, 200, 20);
const kit::Rect kBillidFrame(180, 30, 115, 20);

// The frame cut back so that it ends inside `width`.
kit::Rect within(const kit::Rect& frame, double width) {
    // The inner min trims the width to what is left to the right of x, and the outer max keeps it
    // from going negative. In a content view 320 wide the number label keeps 320 - 260 = 60 of its
    // 200 points; at 250 wide it gets 0.
    return kit::Rect(frame.x(), frame.y(), std::max(0.0, std::min(frame.width(), width - frame.x())),
                     frame.height());
}

}  // namespace

BidRecordsCell::BidRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();
    moneyLabel = UIInitLabel(
        kit::Rect(10, 5, 200, 20),
        LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, content.get());
    numLabel = UIInitLabel(kNumFrame, LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = grey},
                           std::nullopt, content.get());
    stateView = kit::make<kit::ImageView>(kit::Rect(10, 30, 40, 20));
    // Added before stateLabel, which starts at the same point and so draws over it.
    content->addSubview(stateView);
    stateLabel = UIInitLabel(kit::Rect(10, 30, 50, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(11),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::nullopt, content.get());
    billidLabel = UIInitLabel(
        kBillidFrame,
        LabelLook{
            .font = kit::Font::boldSystemFont(12), .textColor = grey, .alignment = kit::TextAlignment::Right},
        std::nullopt, content.get());
    // Has to come after both right-hand labels are made, because the layout uses them unchecked.
    layoutSubviews();
}

BidRecordsCell::~BidRecordsCell() = default;

void BidRecordsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // Cut from the constant frame, not the label's present one, so a cell that narrows and widens
    // again gets its full width back.
    numLabel->setFrame(within(kNumFrame, width));
    billidLabel->setFrame(within(kBillidFrame, width));
}

void BidRecordsCell::setStateColor(std::int32_t status) {
    switch (status) {
        case 0:
            stateLabel->backgroundColor = kit::Color::lightGrayColor();
            break;
        case 1:
            stateLabel->backgroundColor = kit::Color::redColor();
            break;
        case -1:
            stateLabel->backgroundColor = kBorrowGreen;
            break;
        default:
            // Clears the colour, so a reused cell does not keep the previous row's badge for a
            // status other than 0, 1 or -1.
            stateLabel->backgroundColor = std::nullopt;
            break;
    }
}

}  // namespace mw

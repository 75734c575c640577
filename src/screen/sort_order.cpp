/*
 * Turns taps on sort items into order codes, with one flag per item for the direction it asks
 * next. tap() picks the code, flips the flag and repaints the bar.
 */
#include "screen/sort_order.h"

#include "kit/foundation/format.h"
#include "screen/theme.h"

namespace mw {

SortOrder::SortOrder(int itemCount) : asksFirst_(static_cast<std::size_t>(itemCount), true) {}

std::optional<std::string> SortOrder::tap(SortItem& item,
                                          const std::vector<std::shared_ptr<SortItem>>& items) {
    if (item.tag < 0 || item.tag >= static_cast<int>(asksFirst_.size())) return std::nullopt;
    std::string code = "0";
    std::int32_t state = SortItem::kArrowTurned;
    // Item 0 has a single order, so its flag is never read or flipped.
    if (item.tag != 0) {
        const auto index = static_cast<std::size_t>(item.tag);
        const bool asksFirst = asksFirst_[index];
        // Item 2 gives "3" with the arrow as drawn, then "4" with it turned.
        code = kit::format("%d", asksFirst ? 2 * item.tag - 1 : 2 * item.tag);
        state = asksFirst ? SortItem::kArrowAsDrawn : SortItem::kArrowTurned;
        asksFirst_[index] = !asksFirst;
    }
    item.setState(state);
    for (const auto& each : items) each->nameLabel->textColor = kit::Color::blackColor();
    item.nameLabel->textColor = chosenNameColor();
    return code;
}

kit::Color SortOrder::chosenNameColor() {
    return kBorrowRed;
}

void SortOrder::reset() {
    asksFirst_.assign(asksFirst_.size(), true);
}

}  // namespace mw

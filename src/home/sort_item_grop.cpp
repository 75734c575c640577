/*
 * Slides a selection line along a row of sort items and sets their arrows. Taps, setPosition() and
 * the first selection all pass through itemClick(), so line, arrows and currentPosition_ change
 * together. init() has to come first, because it creates the line that itemClick() moves.
 */
#include "home/sort_item_grop.h"

#include "kit/ui/animation.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kLineDuration = 0.25;
}  // namespace

SortItemGrop::SortItemGrop(const kit::Rect& frame, std::vector<std::shared_ptr<SortItem>> sortArrays,
                           std::int32_t defaultPosition)
    : kit::View(frame), sortArrays_(std::move(sortArrays)), defaultPosition_(defaultPosition) {}

SortItemGrop::~SortItemGrop() = default;

void SortItemGrop::init() {
    auto self = sharedAs<SortItemGrop>();
    for (const auto& item : sortArrays_) {
        item->addTarget(self, &SortItemGrop::itemClick, kit::ControlEvent::TouchUpInside);
    }
    line_ = kit::make<kit::View>(kit::Rect(0, 0, 0, frame().height()));
    line_->backgroundColor = kBorrowRed;
    addSubview(line_);
    // Comes last because itemClick() already needs line_.
    setPosition(defaultPosition_);
}

void SortItemGrop::itemClick(SortItem& tapped) {
    std::int32_t index = -1;
    for (std::size_t i = 0; i < sortArrays_.size(); ++i) {
        if (sortArrays_[i].get() == &tapped) index = static_cast<std::int32_t>(i);
    }
    // Leaves before the loop below, so an unknown item hides no arrows.
    if (index < 0) return;

    for (const auto& item : sortArrays_) {
        if (item.get() != &tapped) {
            item->setState(SortItem::kArrowHidden);
            continue;
        }
        // The item's x is used unconverted as an x in this view, so both need the same left
        // origin. An item at x 100, 60 wide, puts the line at 98 to 158.
        const kit::Rect under(tapped.frame().x() - 2, 0, tapped.frame().width(), frame().height());
        auto line = line_;
        kit::animate(kLineDuration, [line, under] { line->setFrame(under); });
        // currentPosition_ still holds the previous selection here. With item 0 selected, tapping
        // item 2 three times gives as drawn, turned, as drawn.
        if (index != currentPosition_) {
            tapped.setState(SortItem::kArrowAsDrawn);
        } else if (tapped.sortState == SortItem::kArrowAsDrawn) {
            tapped.setState(SortItem::kArrowTurned);
        } else if (tapped.sortState == SortItem::kArrowTurned) {
            tapped.setState(SortItem::kArrowAsDrawn);
        }
        currentPosition_ = index;
    }
}

void SortItemGrop::setPosition(std::int32_t position) {
    // The negative test goes first, so the cast never sees a negative number; an empty bar rejects
    // every position.
    if (position < 0 || static_cast<std::size_t>(position) >= sortArrays_.size()) return;
    itemClick(*sortArrays_[static_cast<std::size_t>(position)]);
}

void SortItemGrop::describeExtra(kit::Json& out) const {
    out["currentPosition"] = currentPosition_;
}

}  // namespace mw

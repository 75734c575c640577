#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/view.h"
#include "screen/sort_item.h"

namespace mw {

// The selection line of a sort bar and the rule by which a tap turns the
// arrows: the tapped item shows its arrow (turned the other way on every
// further tap while it stays selected), every other item hides its arrow.
//
// The items are not its subviews: the host puts items and group side by side
// in one container, so that the line, placed at an item's x, lies under it.
class SortItemGrop : public kit::View {
  public:
    SortItemGrop(const kit::Rect& frame, std::vector<std::shared_ptr<SortItem>> sortArrays,
                 std::int32_t defaultPosition);
    ~SortItemGrop() override;

    // Taps every item through itemClick and selects the default position.
    void init();

    std::string className() const override { return "SortItemGrop"; }

    // The tap rule; an item that is not one of this bar's is ignored.
    void itemClick(SortItem& item);
    // As a tap on the item at `position`; a position without an item does nothing.
    void setPosition(std::int32_t position);

    const std::vector<std::shared_ptr<SortItem>>& sortArrays() const { return sortArrays_; }
    std::int32_t currentPosition() const { return currentPosition_; }
    const std::shared_ptr<kit::View>& line() const { return line_; }

    void describeExtra(kit::Json& out) const override;

  private:
    std::vector<std::shared_ptr<SortItem>> sortArrays_;
    std::shared_ptr<kit::View> line_;
    std::int32_t currentPosition_ = 0;
    std::int32_t defaultPosition_;
};

}  // namespace mw

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/color.h"
#include "screen/sort_item.h"

namespace mw {

// The order a list's sort bar asks for. Item 0 asks "0"; item i asks 2i − 1,
// then 2i, then 2i − 1 again, each item remembering which of its pair comes
// next. A list keeps one for the whole process, so the directions outlive
// the screen.
class SortOrder {
  public:
    explicit SortOrder(int itemCount);

    // The order code for a tap on `item`, with its arrow turned to match and
    // its name alone in red among `items`; none for an item the bar does not
    // have, which changes nothing.
    std::optional<std::string> tap(SortItem& item, const std::vector<std::shared_ptr<SortItem>>& items);
    // The colour of the chosen item's name.
    static kit::Color chosenNameColor();
    // Every item asks the first of its pair next, as in a new process.
    void reset();

  private:
    std::vector<bool> asksFirst_;
};

}  // namespace mw

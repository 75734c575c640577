#pragma once

namespace mw {

class TapLabelCell;

// What a page answers when the link label of one of its link rows is tapped.
class TapLabelCellDelegate {
  public:
    virtual ~TapLabelCellDelegate() = default;
    virtual void tapCell(TapLabelCell& cell) = 0;
};

}  // namespace mw

#pragma once

#include <memory>

#include "kit/ui/button.h"

namespace mw {

// Hears the get-code taps of the form rows (InputStyleCell) it owns, and
// decides what a tap means: the rows send nothing themselves.
class InputStyleCellDelegate {
  public:
    virtual ~InputStyleCellDelegate() = default;
    // The get-code button of a row was tapped; `button` is that button.
    virtual void onInputCellGetCodeClick(const std::shared_ptr<kit::Button>& button) = 0;
};

}  // namespace mw

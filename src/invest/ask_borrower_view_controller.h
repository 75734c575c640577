#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The questions put to a bid's borrower. For now what an opener sets; the
// list and the question form come with the questions work.
class AskBorrowerViewController : public kit::ViewController {
  public:
    ~AskBorrowerViewController() override;

    // The bid whose questions show.
    std::string borrowId;
    // The borrower's signed id.
    std::string bidUserIdSign;
};

}  // namespace mw

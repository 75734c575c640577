#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The platform's risk-control review of a bid, folded open under its section
// of the second bid detail; a fixed 80-pt page.
class CBORiskControlSystemViewController : public PlainViewController {
  public:
    ~CBORiskControlSystemViewController() override;

    void viewDidLoad() override;

    // Input, set before the view is first asked for.
    std::string CBOtextString;

    std::shared_ptr<kit::Label> textlabel;

    void initView();
};

}  // namespace mw

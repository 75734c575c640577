#pragma once

#include <memory>
#include <string>

#include "kit/ui/geometry.h"
#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// A bid's description, folded open under its section of the second bid
// detail. The page is as high as `labelSize` says plus 20 pt: an opener that
// leaves it at zero gets a 20-pt page whatever the text's length.
class DetailsDescriptionViewController : public PlainViewController {
  public:
    ~DetailsDescriptionViewController() override;

    void viewDidLoad() override;

    // Inputs, set before the view is first asked for.
    std::string textString;
    kit::Size labelSize;

    std::shared_ptr<kit::Label> textlabel;

    void initView();
};

}  // namespace mw

#pragma once

#include "app/basic_view_controller.h"

namespace mw {

// The side menu of the main container: the user header and the rows that open
// the account screens as the container's content, or log out.
class LeftMenuViewController : public BasicViewController {
  public:
    ~LeftMenuViewController() override;
};

}  // namespace mw

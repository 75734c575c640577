#include "borrow/release_success_view_controller.h"

namespace mw {

ReleaseSuccessViewController::~ReleaseSuccessViewController() = default;

}  // namespace mw

#include "signin/open_lock_view_controller.h"

namespace mw {

OpenLockViewController::~OpenLockViewController() = default;

}  // namespace mw

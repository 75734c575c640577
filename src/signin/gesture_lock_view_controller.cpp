#include "signin/gesture_lock_view_controller.h"

namespace mw {

GestureLockViewController::~GestureLockViewController() = default;

}  // namespace mw

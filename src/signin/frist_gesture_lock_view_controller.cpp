#include "signin/frist_gesture_lock_view_controller.h"

namespace mw {

FristGestureLockViewController::~FristGestureLockViewController() = default;

}  // namespace mw

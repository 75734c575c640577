#include "signin/change_gestures_password_view_controller.h"

namespace mw {

ChangeGesturesPasswordViewController::~ChangeGesturesPasswordViewController() = default;

}  // namespace mw

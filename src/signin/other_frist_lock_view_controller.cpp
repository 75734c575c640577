#include "signin/other_frist_lock_view_controller.h"

namespace mw {

OtherFristLockViewController::~OtherFristLockViewController() = default;

}  // namespace mw

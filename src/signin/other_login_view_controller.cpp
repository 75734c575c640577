#include "signin/other_login_view_controller.h"

namespace mw {

OtherLoginViewController::~OtherLoginViewController() = default;

}  // namespace mw

#include "app/left_menu_view_controller.h"

namespace mw {

LeftMenuViewController::~LeftMenuViewController() = default;

}  // namespace mw

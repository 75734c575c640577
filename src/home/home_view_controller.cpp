#include "home/home_view_controller.h"

namespace mw {

HomeViewController::~HomeViewController() = default;

}  // namespace mw

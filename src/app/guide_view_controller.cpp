#include "app/guide_view_controller.h"

namespace mw {

GuideViewController::~GuideViewController() = default;

}  // namespace mw

#include "signin/login_view_controller.h"

namespace mw {

LoginViewController::~LoginViewController() = default;

}  // namespace mw

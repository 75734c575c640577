#include "signin/registration_view_controller.h"

namespace mw {

RegistrationViewController::~RegistrationViewController() = default;

}  // namespace mw

#include "signin/retrieve_password_view_controller.h"

namespace mw {

RetrievePasswordViewController::~RetrievePasswordViewController() = default;

}  // namespace mw

#include "account/membership_details_view_controller.h"

namespace mw {

MembershipDetailsViewController::~MembershipDetailsViewController() = default;

}  // namespace mw

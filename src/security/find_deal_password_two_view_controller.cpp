#include "security/find_deal_password_two_view_controller.h"

namespace mw {

FindDealPasswordTwoViewController::~FindDealPasswordTwoViewController() = default;

}  // namespace mw

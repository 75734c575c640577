#include "transfer/creditor_right_assignee_details_view_controller.h"

namespace mw {

CreditorRightAssigneeDetailsViewController::~CreditorRightAssigneeDetailsViewController() = default;

}  // namespace mw

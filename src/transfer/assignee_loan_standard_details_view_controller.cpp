#include "transfer/assignee_loan_standard_details_view_controller.h"

namespace mw {

AssigneeLoanStandardDetailsViewController::~AssigneeLoanStandardDetailsViewController() = default;

}  // namespace mw

#include "transfer/details_of_creditor_view_controller.h"

namespace mw {

DetailsOfCreditorViewController::~DetailsOfCreditorViewController() = default;

}  // namespace mw

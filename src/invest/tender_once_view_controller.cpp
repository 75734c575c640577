#include "invest/tender_once_view_controller.h"

namespace mw {

TenderOnceViewController::~TenderOnceViewController() = default;

}  // namespace mw

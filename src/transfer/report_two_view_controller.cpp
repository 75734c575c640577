/*
 * Defines the destructor out of line; nothing needs releasing by hand.
 */
#include "transfer/report_two_view_controller.h"

namespace mw {

ReportTwoViewController::~ReportTwoViewController() = default;

}  // namespace mw

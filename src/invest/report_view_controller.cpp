#include "invest/report_view_controller.h"

namespace mw {

ReportViewController::~ReportViewController() = default;

}  // namespace mw

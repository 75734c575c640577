#include "invest/tender_records_view_controller.h"

namespace mw {

TenderRecordsViewController::~TenderRecordsViewController() = default;

}  // namespace mw

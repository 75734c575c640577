#include "borrow/apply_record_view_controller.h"

namespace mw {

ApplyRecordViewController::~ApplyRecordViewController() = default;

}  // namespace mw

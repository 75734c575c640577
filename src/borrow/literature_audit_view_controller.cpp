#include "borrow/literature_audit_view_controller.h"

namespace mw {

LiteratureAuditViewController::~LiteratureAuditViewController() = default;

}  // namespace mw

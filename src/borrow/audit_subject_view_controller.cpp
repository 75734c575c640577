#include "borrow/audit_subject_view_controller.h"

namespace mw {

AuditSubjectViewController::~AuditSubjectViewController() = default;

}  // namespace mw

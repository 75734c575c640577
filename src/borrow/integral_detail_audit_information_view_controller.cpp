/*
 * Holds the destructor's definition; paging and drawing come from the base classes.
 */
#include "borrow/integral_detail_audit_information_view_controller.h"

namespace mw {

IntegralDetailAuditInformationViewController::~IntegralDetailAuditInformationViewController() = default;

}  // namespace mw

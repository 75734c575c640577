/*
 * Defines only the destructor; the list's behaviour comes from IntegralRecordList.
 */
#include "borrow/successful_tender_integral_subsidiary_view_controller.h"

namespace mw {

SuccessfulTenderIntegralSubsidiaryViewController::~SuccessfulTenderIntegralSubsidiaryViewController() =
    default;

}  // namespace mw

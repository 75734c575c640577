/*
 * Defines the class's destructor out of line and nothing more.
 */
#include "info/interestcalculator_view_controller.h"

namespace mw {

InterestcalculatorViewController::~InterestcalculatorViewController() = default;

}  // namespace mw

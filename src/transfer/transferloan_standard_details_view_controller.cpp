#include "transfer/transferloan_standard_details_view_controller.h"

namespace mw {

TransferloanStandardDetailsViewController::~TransferloanStandardDetailsViewController() = default;

}  // namespace mw

#include "transfer/confirmed_view_controller.h"

namespace mw {

ConfirmedViewController::~ConfirmedViewController() = default;

}  // namespace mw

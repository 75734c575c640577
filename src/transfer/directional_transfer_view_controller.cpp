#include "transfer/directional_transfer_view_controller.h"

namespace mw {

DirectionalTransferViewController::~DirectionalTransferViewController() = default;

}  // namespace mw

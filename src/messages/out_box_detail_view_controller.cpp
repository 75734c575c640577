/*
 * Defines the destructor here; the header holds everything else.
 */
#include "messages/out_box_detail_view_controller.h"

namespace mw {

OutBoxDetailViewController::~OutBoxDetailViewController() = default;

}  // namespace mw

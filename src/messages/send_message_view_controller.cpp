#include "messages/send_message_view_controller.h"

namespace mw {

SendMessageViewController::~SendMessageViewController() = default;

}  // namespace mw

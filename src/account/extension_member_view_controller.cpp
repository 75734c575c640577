#include "account/extension_member_view_controller.h"

namespace mw {

ExtensionMemberViewController::~ExtensionMemberViewController() = default;

}  // namespace mw

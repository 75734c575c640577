/*
 * Composes the exception's message from the role's name and keeps the bare name for role() to
 * return.
 */
#include "common/role_not_installed.h"

namespace mw {

RoleNotInstalled::RoleNotInstalled(const std::string& role)
    : std::logic_error(role +
                       " used before one was installed: the application installs it as its delegate "
                       "is made, and a test installs the one it uses"),
      role_(role) {}

}  // namespace mw

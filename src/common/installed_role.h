#pragma once

#include <memory>
#include <utility>

#include "common/role_not_installed.h"

namespace mw {

// The one installed implementation of the interface `Role` (which derives from
// InstalledRole<Role> and names itself in `Role::kRoleName`), for the rest of
// the process or until another is installed. Lower folders reach the
// application through such roles without including it.
template <class Role>
class InstalledRole {
  public:
    static void install(std::shared_ptr<const Role> one) { slot() = std::move(one); }
    // Leaves no role installed; the next use throws.
    static void uninstall() { slot().reset(); }
    static bool isInstalled() { return slot() != nullptr; }
    // The installed role; throws RoleNotInstalled when there is none.
    static const Role& installed() {
        const auto& one = slot();
        if (!one) throw RoleNotInstalled(Role::kRoleName);
        return *one;
    }

  protected:
    InstalledRole() = default;
    ~InstalledRole() = default;

  private:
    // Function-local, so that an installation made while other statics are
    // still being initialised finds it ready.
    static std::shared_ptr<const Role>& slot() {
        static std::shared_ptr<const Role> one;
        return one;
    }
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <memory>

#include "common/installed_role.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The screens a screen opens from a feature folder above its own (the bid
// detail opens bill and material lists of the account and the borrowing,
// which open bid details themselves; the account centre opens the
// borrowing's bills). The application installs its own as its delegate is
// made; a test installs one of its own.
class ScreenFactory : public InstalledRole<ScreenFactory> {
  public:
    static constexpr const char* kRoleName = "ScreenFactory";

    virtual ~ScreenFactory() = default;

    // The lender's bill list.
    virtual std::shared_ptr<kit::ViewController> makeLenderBills() const = 0;
    // The borrower's bill list of kind `curr` (1 for the account centre's
    // shortcut).
    virtual std::shared_ptr<kit::ViewController> makeBorrowerBills(std::int32_t curr) const = 0;
    // The audit-material list.
    virtual std::shared_ptr<kit::ViewController> makeAuditMaterials() const = 0;
};

}  // namespace mw

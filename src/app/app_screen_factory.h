#pragma once

#include <cstdint>
#include <memory>

#include "screen/screen_factory.h"

namespace mw {

// The application's screen factory: the account's and the borrowing's bill
// and material lists, for the screens below them that open them.
class AppScreenFactory final : public ScreenFactory {
  public:
    std::shared_ptr<kit::ViewController> makeLenderBills() const override;
    std::shared_ptr<kit::ViewController> makeBorrowerBills(std::int32_t curr) const override;
    std::shared_ptr<kit::ViewController> makeAuditMaterials() const override;
};

}  // namespace mw

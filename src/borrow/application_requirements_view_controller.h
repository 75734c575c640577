#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The panel a loan product unfolds under its card: who may apply and the
// amounts the product lends. The three texts are set before the view is
// first asked for; the view is built from them once.
class ApplicationRequirementsViewController : public PlainViewController {
  public:
    static constexpr double kHeight = 110;

    ~ApplicationRequirementsViewController() override;

    void viewDidLoad() override;

    std::string applyStr;
    std::string minAmount;
    std::string maxAmount;

    std::shared_ptr<kit::Label> applyLabel;
    std::shared_ptr<kit::Label> amountLabel;
};

}  // namespace mw

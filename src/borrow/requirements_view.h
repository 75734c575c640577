#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace mw {

// The panel that unfolds under "申请条件" on a loan product's credit-line
// page: the product's application conditions in one wrapping label, set by
// the opener.
class RequirementsView : public kit::View {
  public:
    static constexpr double kHeight = 70;

    RequirementsView();
    ~RequirementsView() override;
    void init();

    std::string className() const override { return "RequirementsView"; }

    std::shared_ptr<kit::Label> textlabel;
};

}  // namespace mw

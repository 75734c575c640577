#pragma once

#include <string>

#include "kit/ui/view.h"

namespace mw {

// The panel that unfolds under "还款流程" on a loan product's credit-line
// page: the six steps of repaying on a computer and on the phone, each drawn
// as a U-turn (three steps rightwards, then three back leftwards below).
class ReimbursementProcessView : public kit::View {
  public:
    static constexpr double kHeight = 150;

    ReimbursementProcessView();
    ~ReimbursementProcessView() override;
    void init();

    std::string className() const override { return "ReimbursementProcessView"; }
};

}  // namespace mw

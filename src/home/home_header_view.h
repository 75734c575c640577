#pragma once

#include <memory>

#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace mw {

// The header of a home list panel: a green block on the left under the
// panel's badge, the title to its right, and a hairline along the bottom.
class HomeHeaderView : public kit::View {
  public:
    explicit HomeHeaderView(const kit::Rect& frame) : kit::View(frame) {}
    ~HomeHeaderView() override;

    std::string className() const override { return "HomeHeaderView"; }

    void init();
    void layoutSubviews() override;

    std::shared_ptr<kit::Label> title;
};

}  // namespace mw

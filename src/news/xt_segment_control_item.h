#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace mw {

// One name of a segment bar: the title with 12 pt free on either side.
class XTSegmentControlItem : public kit::View {
  public:
    static constexpr double kPadding = 12;

    XTSegmentControlItem(const kit::Rect& frame, std::string title)
        : kit::View(frame), title_(std::move(title)) {}
    ~XTSegmentControlItem() override;

    std::string className() const override { return "XTSegmentControlItem"; }

    void init();

    std::shared_ptr<kit::Label> titleLabel;

  private:
    std::string title_;
};

}  // namespace mw
